#pragma once

#include <functional>

// Runs `elsewhere` on a thread of its own while `here` runs on the calling
// thread, and returns when both are done: for work that splits into two
// independent halves. Neither half may throw.
void runAlongside(const std::function<void()>& elsewhere, const std::function<void()>& here);
