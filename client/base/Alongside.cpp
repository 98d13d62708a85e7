/*
 * Runs two callables at once, one on a new thread, and joins it before returning.
 */
#include "base/Alongside.h"

#include <thread>

void runAlongside(const std::function<void()>& elsewhere, const std::function<void()>& here)
{
    std::thread other(elsewhere);
    here();
    other.join();
}
