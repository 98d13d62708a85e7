/*
 * Splits the head of a content line into group, name and parameters as views into the head, and
 * maps the name to a property the reader handles. Names and keywords are compared ignoring letter
 * case; a name missing from the table stays `Other`.
 */
#include "contacts/vcard/VCardContentLine.h"

#include <QByteArray>

#include <iterator>

namespace {

struct KnownName
{
    QByteArrayView name;
    VCardField field;
};

constexpr KnownName kKnownNames[] = {
    {"BEGIN", VCardField::Begin},
    {"END", VCardField::End},
    {"AGENT", VCardField::Agent},
    {"VERSION", VCardField::Version},
    {"FN", VCardField::FormattedName},
    {"N", VCardField::Name},
    {"ORG", VCardField::Organization},
    {"TEL", VCardField::Telephone},
    {"BDAY", VCardField::Birthday},
    {"ANNIVERSARY", VCardField::Anniversary},
    {"X-ANNIVERSARY", VCardField::XAnniversary},
    {"X-MS-ANNIVERSARY", VCardField::MsAnniversary},
    {"X-EVOLUTION-ANNIVERSARY", VCardField::EvolutionAnniversary},
    {"X-ABDATE", VCardField::AppleDate},
    {"X-ABLABEL", VCardField::AppleLabel},
};

} // namespace

bool sameKeyword(QByteArrayView a, QByteArrayView b)
{
    // The sizes are compared first, so a name never matches a longer or shorter keyword by its
    // prefix: "TELX" is not "TEL".
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

VCardContentLine VCardContentLine::fromHead(QByteArrayView head)
{
    VCardContentLine line;
    // The first ";" ends the name, so dots inside parameter values never reach the group split.
    const qsizetype semicolon = head.indexOf(';');
    QByteArrayView name = semicolon < 0 ? head : head.first(semicolon);
    if (semicolon >= 0)
        line.parameters = head.sliced(semicolon + 1);
    name = name.trimmed();
    // The last dot separates the group: "a.b.TEL" has the group "a.b" and the name "TEL".
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) {
        line.group = name.first(dot);
        name = name.sliced(dot + 1);
    }
    line.name = name;
    for (const KnownName& known : kKnownNames) {
        if (sameKeyword(name, known.name)) {
            line.field = known.field;
            break;
        }
    }
    return line;
}
