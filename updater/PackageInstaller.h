#pragma once

#include <QString>
#include <QStringList>

// Installs the packages that the client downloaded into the program
// folder's "temp" folder: every "*.zip" file there that is not empty, in
// the order of their names, is unpacked into the program folder and then
// deleted. The package of the family's library ("TavrincomIE" up to the
// name's first point, letter case aside) has the library it carries
// unregistered before and registered after it is unpacked (also when it
// could not be unpacked: then the old library is registered again). A package that
// is no archive, or whose entries would leave the program folder, is
// deleted unopened. A write error stops the installation: the package
// stays, and the packages after it are not installed.
class PackageInstaller
{
public:
    struct Result
    {
        bool ok = true;
        QString error;         // why it stopped, for the user
        QStringList installed; // package file names
        QStringList discarded; // packages deleted without being installed
    };

    explicit PackageInstaller(QString programDir);

    Result installAll() const;

    QString tempDir() const;
    // The library file that a library package carries, empty for any other
    // package.
    QString libraryOf(const QString& packageFileName) const;

private:
    QString m_programDir;
};
