#pragma once

#include <QString>

// The hand-over to the updater: it is started on its own with the one
// argument that names the program to start again, and the program ends.
namespace UpdateHandOver {

inline const QString kArgument = QStringLiteral("-TavrinSMS update");

QString updaterPath(const QString& programDir);
// Why the updater cannot take over (missing, or not executable); empty
// when it can.
QString problem(const QString& programDir);
// Starts the updater detached; false when it could not be started.
bool start(const QString& programDir);

} // namespace UpdateHandOver
