#pragma once

#include <QString>
#include <QStringList>

class ProgramStarter;
class SettingsFile;

// Starts the served products again once the update is in place, in the
// order of kServedProducts, each with its restart parameter as its one
// argument; a product with an empty parameter stays closed. A product with
// an installation folder in the machine-wide settings is started from
// there, and from the program folder when that folder is not set or the
// start from it fails; the others always from the program folder.
void restartProducts(const QStringList& restartParameters, const QString& programDir, const SettingsFile& machine,
                     ProgramStarter& starter);
