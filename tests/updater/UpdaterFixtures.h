#pragma once

#include "common/QtPrinters.h"
#include "common/TestFiles.h"
#include "common/TestZip.h"
#include "settings/SettingsFile.h"
#include "updater/ProgramStarter.h"

#include <QDir>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A program folder of its own for one test, with its "temp" folder of
// packages and a machine-wide settings file beside it.
struct ProgramFolder
{
    QTemporaryDir dir;
    SettingsFile machine {dir.filePath(QStringLiteral("machine/machine.json"))};

    QString path() const { return dir.filePath(QStringLiteral("program")); }
    QString file(const QString& name) const { return path() + QLatin1Char('/') + name; }
    QString package(const QString& name) const { return file(QStringLiteral("temp/") + name); }

    bool addPackage(const QString& name, const TestZip& zip) const { return zip.writeTo(package(name)); }
    bool addFile(const QString& name, const QByteArray& bytes = "x") const { return writeFile(file(name), bytes); }
};

// Remembers what would have been started; programs in `failing` fail to start.
class RecordingStarter final : public ProgramStarter
{
public:
    bool start(const QString& program, const QStringList& arguments) override
    {
        started << program + QLatin1Char('|') + arguments.join(QLatin1Char('|'));
        return !failing.contains(program);
    }

    QStringList started; // "program|argument|argument"
    QSet<QString> failing;
};
