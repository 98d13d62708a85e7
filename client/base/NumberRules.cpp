#include "base/NumberRules.h"

#include <QDate>

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}

} // namespace

QString trimBlanksAndControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isPhoneNumber(const QString& text)
{
    // The length comes from the trimmed text but the characters are checked
    // as typed, so a leading blank fails while trailing ones fall outside.
    const qsizetype n = trimBlanksAndControls(text).size();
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

QString stripCallerIdCodes(const QString& text)
{
    QString result = text;
    result.remove(QStringLiteral("*31#"));
    result.remove(QStringLiteral("#31#"));
    return result;
}

Gender genderFromSalutation(QStringView text)
{
    // Whether the text holds `part` (ASCII letters in lower case) without
    // regard to case. No other character has a case that folds to an ASCII
    // letter, so setting the case bit is enough and no lower-case copy is
    // made: a read of the own contacts does this for every row.
    const auto holds = [text](QLatin1StringView part) {
        for (qsizetype at = 0; at + part.size() <= text.size(); ++at) {
            qsizetype i = 0;
            while (i < part.size() && (text[at + i].unicode() | 0x20) == part[i].unicode())
                ++i;
            if (i == part.size())
                return true;
        }
        return false;
    };
    // "hr" must win over "fr": "Frhr." is a baron. "Frau" holds "fr".
    if (holds(QLatin1StringView("herr")) || holds(QLatin1StringView("hr")))
        return Gender::Male;
    if (holds(QLatin1StringView("fr")))
        return Gender::Female;
    return Gender::Unknown;
}

int ageInYears(int day, int month, int year, const QDate& today)
{
    int age = today.year() - year;
    if (today.month() < month)
        --age;
    else if (today.month() == month && today.day() < day)
        --age;
    return age;
}
