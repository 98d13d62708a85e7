#pragma once

#include <QString>

// One of the program's own files, whose version travels with every request,
// and the update the gateway offered for it. An offer replaces `version` with
// the offered one, as the update flow expects.
struct ProgramFile
{
    QString name;
    QString version;
    QString updateName; // the file name under which the update is offered
    QString updatePath; // the folder address it is downloaded from; empty: no offer
    QString updateHash; // the gateway's checksum of the offered file

    // A file as it is installed, before any answer offered something for it.
    static ProgramFile installed(const QString& name, const QString& version) { return {name, version, {}, {}, {}}; }

    bool hasUpdate() const { return !updatePath.isEmpty(); }
};
