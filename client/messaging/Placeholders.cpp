/*
 * Detects, fills and checks the four placeholders of an SMS text for one recipient.
 * hasPlaceholders lets callers skip per-recipient work when a text has none, as
 * SendSafety::blankRecipients does before calling blankPlaceholders.
 */
#include "messaging/Placeholders.h"

#include "messaging/MessageRecipient.h"

bool hasPlaceholders(const QString& text)
{
    return text.contains(kFirstNamePlaceholder) || text.contains(kLastNamePlaceholder)
           || text.contains(kSalutationPlaceholder) || text.contains(kMaleEndingPlaceholder);
}

QString fillPlaceholders(const QString& text, const MessageRecipient& recipient)
{
    QString filled = text;
    // The replacements run one after another on the growing result, so a value that itself
    // contains a later placeholder (a first name "[ANREDE]") is replaced again by the next step.
    filled.replace(kFirstNamePlaceholder.toString(), recipient.firstName);
    filled.replace(kLastNamePlaceholder.toString(), recipient.lastName);
    filled.replace(kSalutationPlaceholder.toString(), recipient.salutation);
    // Any gender other than Male just removes the placeholder.
    filled.replace(kMaleEndingPlaceholder.toString(),
                   recipient.gender == Gender::Male ? QStringLiteral("r") : QString());
    return filled;
}

QStringList blankPlaceholders(const QString& text, const MessageRecipient& recipient)
{
    QStringList blank;
    const auto check = [&](QStringView placeholder, const QString& value) {
        // A value of spaces only counts as blank, and a placeholder is listed once however often
        // the text uses it.
        if (text.contains(placeholder) && value.trimmed().isEmpty())
            blank << placeholder.toString();
    };
    check(kFirstNamePlaceholder, recipient.firstName);
    check(kLastNamePlaceholder, recipient.lastName);
    check(kSalutationPlaceholder, recipient.salutation);
    return blank;
}
