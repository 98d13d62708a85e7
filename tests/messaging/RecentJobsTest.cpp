/*
 * Tests RecentJobs, which remembers what a finished job delivered and, for a new job, builds a
 * question before the same content goes again to numbers served within ten minutes. remember takes
 * the job, its result and the send time; repeatQuestion compares a new job and the current time
 * against what was remembered. Recipients answered with a failing code do not count. Numbers match
 * however they are written and in any order, and a fax matches only on all its parts.
 */
#include "messaging/RecentJobs.h"

#include "common/QtPrinters.h"
#include "gateway/SendJob.h"
#include "gateway/SendResult.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every case measures its delay from this send time with addSecs.
const QDateTime kSent(QDate(2026, 12, 16), QTime(0, 36));

// Ids count from 1 in list order and every name is R. The personal text stays empty, so the job's
// text is what gets compared.
SendJob job(const QStringList& numbers, const QString& text = u"Termin morgen"_s)
{
    SendJob job;
    job.text = text;
    int id = 0;
    for (const QString& number : numbers)
        job.recipients.append({++id, u"R"_s, number, {}});
    return job;
}

// Every recipient served but those with a failing code.
SendResult served(const SendJob& job, const QStringList& failed = {})
{
    SendResult result;
    for (const Recipient& r : job.recipients)
        result.recipients.append({r, failed.contains(r.number) ? 30 : 0, TransferFailure::None});
    return result;
}

} // namespace

TEST(RecentJobs, theSameTextToTheSameNumbersWithinTenMinutesIsAskedAbout)
{
    RecentJobs recent;
    const SendJob first = job({u"0171 1"_s, u"0171 2"_s});
    recent.remember(first, served(first), kSent);

    // Minutes come from the seconds: 20 gives less than a minute, 60 one minute, 120 two, and 600
    // still counts as ten, while 601 is past the window. The same numbers written otherwise still
    // match. A job with one extra recipient gets the partial wording, 2 of the 3.
    const struct
    {
        const char* name;
        SendJob again;
        qint64 secsLater;
        const char* question; // "" for none
    } cases[] = {
        {"the same job two minutes later", first, 120,
         "Diese Nachricht wurde vor 2 Minuten an dieselben Empfänger gesendet. Nochmals senden?"},
        {"at once", first, 20,
         "Diese Nachricht wurde vor weniger als einer Minute an dieselben Empfänger gesendet. Nochmals senden?"},
        {"the numbers written otherwise, in another order", job({u"+49 171 2"_s, u"01711"_s}), 60,
         "Diese Nachricht wurde vor einer Minute an dieselben Empfänger gesendet. Nochmals senden?"},
        {"one more recipient", job({u"0171 1"_s, u"0171 2"_s, u"0171 3"_s}), 300,
         "Diese Nachricht wurde vor 5 Minuten bereits an 2 der 3 Empfänger gesendet. Nochmals senden?"},
        {"another text", job({u"0171 1"_s, u"0171 2"_s}, u"Termin übermorgen"_s), 60, ""},
        {"other numbers", job({u"0171 3"_s}), 60, ""},
        {"ten minutes later", first, 600,
         "Diese Nachricht wurde vor 10 Minuten an dieselben Empfänger gesendet. Nochmals senden?"},
        {"after ten minutes", first, 601, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recent.repeatQuestion(c.again, kSent.addSecs(c.secsLater)), QString::fromUtf8(c.question)) << c.name;
}

TEST(RecentJobs, onlyWhatWasServedCountsAndPersonalTextsCountEach)
{
    RecentJobs recent;
    const SendJob first = job({u"0171 1"_s, u"0171 2"_s, u"0171 3"_s});
    recent.remember(first, served(first, {u"0171 3"_s}), kSent);
    EXPECT_EQ(recent.repeatQuestion(job({u"0171 3"_s}), kSent.addSecs(60)), QString())
        << "a resend to the one who was missed";

    // Two recipients share one number with different personal texts, and only Anna's was served
    // before the job stopped, so 1 of 2 counts. Remembered at +30 and asked at +90, that is 60
    // seconds, one minute.
    SendJob personal = job({u"0171 4"_s, u"0171 4"_s}, u"Hallo [VORNAME]"_s);
    personal.recipients[0].text = u"Hallo Anna"_s;
    personal.recipients[1].text = u"Hallo Ben"_s;
    SendResult onlyAnna;
    onlyAnna.recipients.append({personal.recipients[0], 0, TransferFailure::None});
    onlyAnna.stopped = true;
    recent.remember(personal, onlyAnna, kSent.addSecs(30));
    EXPECT_EQ(recent.repeatQuestion(personal, kSent.addSecs(90)),
              u"Diese Nachricht wurde vor einer Minute bereits an 1 der 2 Empfänger gesendet. Nochmals senden?"_s);
}

TEST(RecentJobs, aFaxCountsByItsWholeContent)
{
    RecentJobs recent;
    SendJob fax = job({u"0611 1"_s}, {});
    fax.request = RequestType::Fax;
    fax.messageType = MessageType::Fax;
    fax.faxParts = {FaxPart::coverSheet(u"Rechnung"_s, u"Anbei"_s), FaxPart::pdf(u"a.pdf"_s, u"JVBERi0x"_s)};
    recent.remember(fax, served(fax), kSent);
    EXPECT_FALSE(recent.repeatQuestion(fax, kSent.addSecs(60)).isEmpty());

    // Changing only the PDF data makes a different fax. An SMS with the cover text to the same
    // number matches neither fax.
    SendJob otherPdf = fax;
    otherPdf.faxParts[1].pdfData = u"JVBERi0y"_s;
    EXPECT_EQ(recent.repeatQuestion(otherPdf, kSent.addSecs(60)), QString());
    SendJob sms = job({u"0611 1"_s}, u"Anbei"_s);
    EXPECT_EQ(recent.repeatQuestion(sms, kSent.addSecs(60)), QString());
}
