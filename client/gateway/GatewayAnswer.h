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
// all `parseError` names the reason.
struct GatewayAnswer
{
    int code = 0;
    std::optional<double> balance;
    QList<FileOffer> files;
    QString parseError;

    static GatewayAnswer read(const QByteArray& utf8Text);
};
