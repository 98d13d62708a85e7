#pragma once

#include <QByteArrayView>

// The properties the reader looks at; every other one is passed over.
enum class VCardField : quint8 {
    Other,
    Begin,
    End,
    Agent,
    Version,
    FormattedName,
    Name,
    Organization,
    Telephone,
    Birthday,
    Anniversary,
    XAnniversary,
    MsAnniversary,
    EvolutionAnniversary,
    AppleDate,
    AppleLabel,
};

// Compares two names or keywords of a card, which may be in any letter case.
bool sameKeyword(QByteArrayView a, QByteArrayView b);

// The head of a content line split into its parts: "item1.TEL;TYPE=WORK"
// has the group "item1", the name "TEL" and the parameters "TYPE=WORK".
// The views point into the head they were read from.
struct VCardContentLine
{
    QByteArrayView group;
    QByteArrayView name;
    QByteArrayView parameters;
    VCardField field = VCardField::Other;

    static VCardContentLine fromHead(QByteArrayView head);
};
