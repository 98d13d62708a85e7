#pragma once

#include "gateway/ProgramFile.h"
#include "gateway/SendJob.h"

#include <QList>
#include <QString>

// The update query: the program's files with their versions, sent with the
// stored login; the gateway answers with an offer for every file that has
// a newer version.
struct UpdateQuery
{
    QString apiKey;
    QString appVersion;
    bool secure = false;   // secureOK; the query itself always goes by HTTPS
    bool testMode = false; // konfig.ini's donotsend
    QList<ProgramFile> programFiles;

    SendJob job() const;
};
