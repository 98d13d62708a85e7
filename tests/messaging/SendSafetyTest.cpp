/*
 * Checks SendSafety's warnings before sending. One part finds which recipients would leave
 * placeholders blank in an SMS text and how they are listed in a question. The other decides when
 * a job counts as large and puts its message count in the confirmation question. Small helpers
 * build the recipients, drafts and jobs.
 */
#include "messaging/SendSafety.h"

#include "common/QtPrinters.h"
#include "gateway/SendJob.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

MessageRecipient recipient(const QString& name, const QString& mobile, const QString& lastName = {})
{
    MessageRecipient recipient;
    recipient.name = name;
    recipient.number = mobile;
    recipient.lastName = lastName;
    // Only a recipient given a last name also gets a salutation, so every other recipient leaves
    // both [ANREDE] and [NACHNAME] unfilled.
    recipient.salutation = lastName.isEmpty() ? QString() : u"Herr"_s;
    return recipient;
}

MessageDraft sms(const QString& text)
{
    MessageDraft draft;
    draft.smsText = text;
    return draft;
}

SendJob smsJob(int recipients, const QString& text, QList<QString> ownTexts = {})
{
    SendJob job;
    job.text = text;
    for (int i = 0; i < recipients; ++i)
        job.recipients.append({i + 1, u"R"_s, u"0171%1"_s.arg(i), ownTexts.value(i)});
    return job;
}

} // namespace

TEST(SendSafety, blankPlaceholdersNameUpToTenRecipientsAndCountTheRest)
{
    QList<MessageRecipient> list {recipient(u"Maier, Hans"_s, u"0171 1"_s, u"Maier"_s),
                                  recipient(u"Adler, Anna"_s, u"0171 2"_s), recipient(u"0171 3"_s, u"0171 3"_s)};
    for (int i = 0; i < 11; ++i)
        list << recipient(QString(), u"0172 %1"_s.arg(i));

    const QList<SendSafety::BlankRecipient> blanks =
        SendSafety::blankRecipients(sms(u"[ANREDE] [NACHNAME], Ihr Termin"_s), list);
    // Of the fourteen recipients only the first has both fields, which leaves 13 with blanks.
    ASSERT_EQ(blanks.size(), 13);
    EXPECT_EQ(blanks[0].name, u"Adler, Anna"_s) << "the complete recipient is not named";
    // The second argument is the total recipient count, which the question reports as "13 of 14".
    const QString question = SendSafety::blankPlaceholderQuestion(blanks, int(list.size()));
    EXPECT_TRUE(question.startsWith(u"Für 13 von 14 Empfängern sind Platzhalter leer:\n\n"_s))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith(u"\n\nTrotzdem senden?"_s));
    const QStringList lines = SendSafety::blankRecipientLines(blanks);
    // Ten recipients are named, and one closing line counts the remaining three.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], u"Adler, Anna (0171 2): [NACHNAME], [ANREDE]"_s);
    EXPECT_EQ(lines[1], u"0171 3: [NACHNAME], [ANREDE]"_s) << "a typed number is named by its number";
    EXPECT_EQ(lines[2], u"0172 0: [NACHNAME], [ANREDE]"_s);
    EXPECT_EQ(lines[10], u"… und 3 weitere"_s);

    MessageDraft fax = sms(u"[ANREDE]"_s);
    fax.mode = ComposeMode::Fax;
    EXPECT_TRUE(SendSafety::blankRecipients(fax, list).isEmpty()) << "a fax has no placeholders";
    // A bracketed word that is not one of the checked placeholders triggers nothing.
    EXPECT_TRUE(SendSafety::blankRecipients(sms(u"Sehr geehrte[EXTM] Kunden"_s), list).isEmpty());
}

TEST(SendSafety, aJobOfMoreThanTwentyRecipientsIsLargeAndCountsItsSms)
{
    // The threshold is strictly more than 20 recipients.
    EXPECT_FALSE(SendSafety::isLarge(smsJob(20, u"Hallo"_s)));
    const SendJob twentyOne = smsJob(21, u"Hallo"_s);
    EXPECT_TRUE(SendSafety::isLarge(twentyOne));
    EXPECT_EQ(SendSafety::largeJobQuestion(twentyOne), u"Nachricht an 21 Empfänger senden (bis zu 21 SMS)?"_s);

    // Each recipient's own text counts with its own parts, as the counter counts them.
    const SendJob personalised = smsJob(500, QString(200, u'a'), {QString(161, u'b'), QString(160, u'c')});
    // The 200-character job text takes two parts. The own texts of 161 and 160 characters take two
    // and one, and the other 498 recipients two each: 2 + 1 + 996 = 999.
    EXPECT_EQ(SendSafety::messageCount(personalised), 2 + 1 + 498 * 2);
    EXPECT_EQ(SendSafety::largeJobQuestion(personalised), u"Nachricht an 500 Empfänger senden (bis zu 999 SMS)?"_s);
    const SendJob longOnes = smsJob(1000, QString(300, u'a'));
    // 300 characters take two parts per recipient, and numbers of a thousand or more get a dot as
    // group separator.
    EXPECT_EQ(SendSafety::largeJobQuestion(longOnes), u"Nachricht an 1.000 Empfänger senden (bis zu 2.000 SMS)?"_s);

    SendJob fax = smsJob(25, {});
    fax.request = RequestType::Fax;
    // The fax question carries no message count.
    EXPECT_EQ(SendSafety::largeJobQuestion(fax), u"Fax an 25 Empfänger senden?"_s);
}
