#include "messaging/Placeholders.h"

#include "contacts/ContactEntry.h"

namespace {

constexpr QStringView kFirstName = u"[VORNAME]";
constexpr QStringView kLastName = u"[NACHNAME]";
constexpr QStringView kSalutation = u"[ANREDE]";
constexpr QStringView kMaleEnding = u"[EXTM]";

} // namespace

bool hasPlaceholders(const QString& text)
{
    return text.contains(kFirstName) || text.contains(kLastName) || text.contains(kSalutation)
           || text.contains(kMaleEnding);
}

QString fillPlaceholders(const QString& text, const ContactEntry& entry)
{
    QString filled = text;
    filled.replace(kFirstName.toString(), entry.firstName);
    filled.replace(kLastName.toString(), entry.lastName);
    filled.replace(kSalutation.toString(), entry.salutation);
    filled.replace(kMaleEnding.toString(), entry.gender == Gender::Male ? QStringLiteral("r") : QString());
    return filled;
}

QStringList blankPlaceholders(const QString& text, const ContactEntry& entry)
{
    QStringList blank;
    const auto check = [&](QStringView placeholder, const QString& value) {
        if (text.contains(placeholder) && value.trimmed().isEmpty())
            blank << placeholder.toString();
    };
    check(kFirstName, entry.firstName);
    check(kLastName, entry.lastName);
    check(kSalutation, entry.salutation);
    return blank;
}
