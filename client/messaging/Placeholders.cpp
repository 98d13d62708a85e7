#include "messaging/Placeholders.h"

#include "contacts/ContactEntry.h"

bool hasPlaceholders(const QString& text)
{
    return text.contains(kFirstNamePlaceholder) || text.contains(kLastNamePlaceholder)
           || text.contains(kSalutationPlaceholder) || text.contains(kMaleEndingPlaceholder);
}

QString fillPlaceholders(const QString& text, const ContactEntry& entry)
{
    QString filled = text;
    filled.replace(kFirstNamePlaceholder.toString(), entry.firstName);
    filled.replace(kLastNamePlaceholder.toString(), entry.lastName);
    filled.replace(kSalutationPlaceholder.toString(), entry.salutation);
    filled.replace(kMaleEndingPlaceholder.toString(), entry.gender == Gender::Male ? QStringLiteral("r") : QString());
    return filled;
}

QStringList blankPlaceholders(const QString& text, const ContactEntry& entry)
{
    QStringList blank;
    const auto check = [&](QStringView placeholder, const QString& value) {
        if (text.contains(placeholder) && value.trimmed().isEmpty())
            blank << placeholder.toString();
    };
    check(kFirstNamePlaceholder, entry.firstName);
    check(kLastNamePlaceholder, entry.lastName);
    check(kSalutationPlaceholder, entry.salutation);
    return blank;
}
