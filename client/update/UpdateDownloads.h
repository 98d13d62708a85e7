#pragma once

#include "base/LogSink.h"
#include "gateway/ProgramFile.h"
#include "update/ProgramFileInventory.h"

#include <QList>
#include <QString>

#include <functional>

// The download step of an update: every offered file is fetched into the
// folder "temp" of the program folder and kept only when it has the
// checksum the gateway offered; the updater's own package is unpacked into
// the program folder at once, since the updater cannot replace itself.
// Runs on any one thread; progress goes to the caller as the label texts
// of the update panel.
class UpdateDownloads
{
public:
    // The package that carries the updater.
    static inline const QString kUpdaterPackage = kUpdaterFileName + QStringLiteral(".zip");

    // Asks the gateway for `fileName` at `url` and stores it as `storeAs`.
    using Downloader = std::function<void(const QString& url, const QString& fileName, const QString& storeAs)>;
    // The panel's label, the overall bar's value (offers done) and whether
    // the current file's bar is busy.
    using Progress = std::function<void(const QString& label, int overall, bool fileBusy)>;

    UpdateDownloads(QString programDir, Downloader download, LogSink log, bool debug);

    QString tempDir() const;
    // True when the folder "temp" exists or could be made.
    bool createTempDir() const;
    // Fetches every offer in order; returns how many downloads were started.
    int run(const QList<ProgramFile>& offers, const Progress& progress);

private:
    void fetch(const ProgramFile& offer);
    void unpackUpdater(const QString& package, const Progress& progress, int overall);
    void debugLog(const QString& line) const;
    void log(const QString& line) const;

    QString m_programDir;
    Downloader m_download;
    LogSink m_log;
    bool m_debug;
};
