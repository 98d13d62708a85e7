#include "shell/NumberRules.h"

#include <QDate>

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}

} // namespace

QString TrimBlanksAndControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool IsPhoneNumber(const QString& text)
{
    // The length comes from the trimmed text but the characters are checked
    // as typed, so a leading blank fails while trailing ones fall outside.
    const qsizetype n = TrimBlanksAndControls(text).size();
    if (n == 0)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && c != u'+')
            return false;
    }
    return true;
}

QString StripCallerIdCodes(const QString& text)
{
    QString result = text;
    result.remove(QStringLiteral("*31#"));
    result.remove(QStringLiteral("#31#"));
    return result;
}

TGender GenderFromSalutation(const QString& text)
{
    const QString lower = text.toLower();
    // "hr" must win over "fr": "Frhr." is a baron.
    if (lower.contains(u"herr") || lower.contains(u"hr"))
        return geMALE;
    if (lower.contains(u"frau"))
        return geFEMALE;
    if (lower.contains(u"fr"))
        return geFEMALE;
    return geUnknown;
}

int AgeInYears(int day, int month, int year, const QDate& today)
{
    int age = today.year() - year;
    if (today.month() < month)
        --age;
    else if (today.month() == month && today.day() < day)
        --age;
    return age;
}
