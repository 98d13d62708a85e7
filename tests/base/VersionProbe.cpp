#include "base/FileVersion.h"

// Prints the version read from its own file (or from the file given).
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString version = args.size() > 1 ? readFileVersion(args.at(1)) : ownFileVersion();
    QTextStream(stdout) << version << '\n';
    return 0;
}
