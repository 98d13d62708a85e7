#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// An update offer as the gateway lists it under "files".
struct FileOffer
{
    QString filename;
    QString name;
    QString version;
    QString url;
    QString hash;
};

// What one answer of the gateway says. Reading never throws: an answer that
// is not a JSON object gives -1 (never "sent"), and when it is not JSON at
// all `parseError` names the reason. Only an answer that says so counts as
// sent: a refusal with an unknown "errortext" and an HTTP error status whose
// body does not say "success" give -1. A balance that is no finite number
// is left unknown and never changes the code.
struct GatewayAnswer
{
    int code = 0;
    std::optional<double> balance;
    QList<FileOffer> files;
    QString parseError;

    static GatewayAnswer read(const QByteArray& utf8Text, int httpStatus = 200);
};
