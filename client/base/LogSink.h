#pragma once

#include <QString>

#include <functional>

// Receives one line for the diagnostic log. Classes that report into the log
// take one of these instead of knowing the log writer.
using LogSink = std::function<void(const QString& line)>;
