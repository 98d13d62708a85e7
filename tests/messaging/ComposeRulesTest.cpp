/*
 * Checks the rules behind composing a message. MessageLength counts a text, splits it into SMS
 * parts, bounds the stored maximum and cuts text to fit. ComposeCaptions builds the captions with
 * and without a send time, and SendTime judges a send time against now and shows it the German
 * way. sendCommandStates decides when send and flash are enabled. No database or widget is
 * involved: each test feeds fixed inputs and compares exact strings or flags.
 */
#include "common/QtPrinters.h"
#include "messaging/ComposeCaptions.h"
#include "messaging/MessageLength.h"
#include "messaging/SendCommands.h"
#include "messaging/SendTime.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString letters(int count)
{
    return QString(count, u'a');
}

} // namespace

TEST(ComposeRules, smsCaptionCountsUtf16UnitsAndLineBreaksAsTwo)
{
    const struct
    {
        QString text;
        int length;
        const char* caption;
    } cases[] = {
        {{}, 0, "Nachricht  0 / 918"},
        {letters(160), 160, "Nachricht  160 / 918"},
        {letters(161), 161, "Nachricht  161 / 918  (2 SMS)"},
        {letters(766), 766, "Nachricht  766 / 918  (6 SMS)"},
        {u"a\nb"_s, 4, "Nachricht  4 / 918"},
        {letters(79) + u"\n"_s + letters(80), 161, "Nachricht  161 / 918  (2 SMS)"},
        {u"Привет 😀"_s, 9, "Nachricht  9 / 918"}, // six Cyrillic letters, a blank, a surrogate pair
    };
    // The length is measured first and then fed to the caption, so a wrong count and a wrong
    // caption fail separately. 79 letters, a line break and 80 letters make 161, and thus two
    // parts.
    for (const auto& c : cases) {
        EXPECT_EQ(MessageLength::of(c.text), c.length) << c.caption;
        EXPECT_EQ(ComposeCaptions::smsText(c.length, 918), QString::fromUtf8(c.caption));
    }
}

TEST(ComposeRules, partTextFollowsTheLimitsOfEachPart)
{
    const struct
    {
        int length;
        const char* part;
    } cases[] = {{0, ""},        {160, ""},      {161, "2 SMS"}, {306, "2 SMS"}, {307, "3 SMS"},
                 {459, "3 SMS"}, {460, "4 SMS"}, {612, "4 SMS"}, {613, "5 SMS"}, {765, "5 SMS"},
                 {766, "6 SMS"}, {918, "6 SMS"}, {2000, "6 SMS"}};
    // Above 160, each part boundary lies at a multiple of 153: 306 is 2 × 153, and 307 starts a
    // third part. From 766 up to 918 (6 × 153) there are six parts, and 2000 still shows six.
    for (const auto& c : cases) {
        EXPECT_EQ(MessageLength::partText(c.length), QString::fromUtf8(c.part)) << c.length;
        // parts is 1 up to 160 and otherwise the digit that leads the part text, for example 3 for
        // 307.
        EXPECT_EQ(MessageLength::parts(c.length), c.length <= 160 ? 1 : QString::fromUtf8(c.part).left(1).toInt())
            << c.length;
    }
}

TEST(ComposeRules, storedLengthFallsBackToSixPartsAndIsHeldToThem)
{
    // Zero and negative stored values fall back to 918, values in range stay as they are, and 5000
    // is held to 918.
    EXPECT_EQ(MessageLength::maximumSms(0), 918);
    EXPECT_EQ(MessageLength::maximumSms(-3), 918);
    EXPECT_EQ(MessageLength::maximumSms(160), 160);
    EXPECT_EQ(MessageLength::maximumSms(459), 459);
    EXPECT_EQ(MessageLength::maximumSms(5000), 918);
}

TEST(ComposeRules, cutKeepsWholeCharactersWithinTheMaximum)
{
    EXPECT_EQ(MessageLength::cutTo(letters(200), 160), letters(160));
    // With a limit of 3, "ab" fits but only the first half of the surrogate pair would, so the
    // emoji is dropped; with 4 it fits.
    EXPECT_EQ(MessageLength::cutTo(u"ab😀c"_s, 3), u"ab"_s) << "an emoji is never halved";
    EXPECT_EQ(MessageLength::cutTo(u"ab😀c"_s, 4), u"ab😀"_s);
    EXPECT_EQ(MessageLength::cutTo(u"a\nb"_s, 2), u"a"_s) << "a line break needs two";
    EXPECT_EQ(MessageLength::cutTo(u"a\nb"_s, 3), u"a\n"_s);
    EXPECT_EQ(MessageLength::cutTo(u"Привет"_s, 10), u"Привет"_s);
}

TEST(ComposeRules, otherCaptionsKeepTheirBlanksAndShowTheSendTimeTheGermanWay)
{
    const QString at = u"2030-01-31 08:00:00"_s;
    // smsSettingsApplied puts one blank after Nachricht and ends with a blank. smsText puts two
    // blanks after Nachricht and places the part count before the time. The fax body limit is
    // 2000.
    EXPECT_EQ(ComposeCaptions::smsSettingsApplied(0, 918, {}), u"Nachricht 0 / 918 "_s);
    EXPECT_EQ(ComposeCaptions::smsSettingsApplied(160, 160, at),
              u"Nachricht 160 / 160  [Versand: 31.01.2030 08:00] "_s);
    EXPECT_EQ(ComposeCaptions::smsText(12, 918, at), u"Nachricht  12 / 918  [Versand: 31.01.2030 08:00]"_s);
    EXPECT_EQ(ComposeCaptions::smsText(161, 918, at), u"Nachricht  161 / 918  (2 SMS)  [Versand: 31.01.2030 08:00]"_s);
    EXPECT_EQ(ComposeCaptions::faxBody(12), u"Nachricht 12 / 2000"_s);
    EXPECT_EQ(ComposeCaptions::faxBody(12, at), u"Nachricht 12 / 2000  [Versand: 31.01.2030 08:00]"_s);
    EXPECT_EQ(ComposeCaptions::sendTimePanel({}), QString());
    EXPECT_EQ(ComposeCaptions::sendTimePanel(at), u"Versand: 31.01.2030 08:00"_s);
    // The milliseconds are dropped: 09.750 shows as 09.
    EXPECT_EQ(ComposeCaptions::sendTime(QDate(2024, 3, 7), QTime(8, 5, 9, 750)), u"2024-03-07 08:05:09"_s)
        << "the gateway's form";
}

TEST(ComposeRules, onlyASendTimeAheadOfNowCanBeScheduled)
{
    // Now lies half a second past 00:38:00, so that send time is already behind it. Month 13 gives
    // no valid moment, and it counts as passed rather than ahead.
    const QDateTime now(QDate(2026, 12, 16), QTime(0, 38, 0, 500));
    const struct
    {
        const char* sendDate;
        bool inFuture;
        bool passed;
    } cases[] = {
        {"", false, false},                   // at once: nothing to pass
        {"2026-12-16 00:38:01", true, false}, // a second ahead
        {"2026-12-16 00:38:00", false, true}, // now is no longer ahead
        {"2026-12-15 23:59:59", false, true},
        {"2027-01-01 00:00:00", true, false},
        {"2026-13-01 00:00:00", false, true}, // no moment at all
    };
    for (const auto& c : cases) {
        const QString sendDate = QString::fromUtf8(c.sendDate);
        EXPECT_EQ(SendTime::isInFuture(sendDate, now), c.inFuture) << c.sendDate;
        EXPECT_EQ(SendTime::hasPassed(sendDate, now), c.passed) << c.sendDate;
    }
    EXPECT_EQ(SendTime::germanForm(u"2026-12-16 00:38:00"_s), u"16.12.2026 00:38"_s);
    EXPECT_EQ(SendTime::passedQuestion(u"2026-12-16 00:38:00"_s),
              u"Der Versandzeitpunkt 16.12.2026 00:38 ist vorbei. Jetzt senden?"_s);
}

TEST(ComposeRules, sendCommandsNeedContentRecipientsAndNoRunningJob)
{
    // A single PDF part, used as the only content in the attachment case.
    const FaxPart pdf = FaxPart::pdf(u"a.pdf"_s, u"JVBERg=="_s);
    const struct
    {
        const char* name;
        MessageDraft draft;
        int recipients;
        bool flashAllowed;
        bool jobRunning;
        bool send;
        bool flash;
    } cases[] = {
        {"empty SMS", {ComposeMode::Sms, {}, {}, {}, {}, {}}, 1, true, false, false, false},
        {"SMS without recipients", {ComposeMode::Sms, u"Hallo"_s, {}, {}, {}, {}}, 0, true, false, false, false},
        {"SMS", {ComposeMode::Sms, u"Hallo"_s, {}, {}, {}, {}}, 2, false, false, true, false},
        {"flash SMS", {ComposeMode::Sms, u"Hallo"_s, {}, {}, {}, {}}, 1, true, false, true, true},
        {"blanks count", {ComposeMode::Sms, u"  "_s, {}, {}, {}, {}}, 1, false, false, true, false},
        {"fax subject only", {ComposeMode::Fax, u"Hallo"_s, u"Betreff"_s, {}, {}, {}}, 1, true, false, false, false},
        {"fax attachment only", {ComposeMode::Fax, {}, {}, {}, {pdf}, {}}, 1, true, false, true, false},
        {"fax body", {ComposeMode::Fax, {}, {}, u"Text"_s, {}, {}}, 1, true, false, true, false},
        {"job running", {ComposeMode::Sms, u"Hallo"_s, {}, {}, {}, {}}, 1, true, true, false, false},
    };
    for (const auto& c : cases) {
        // For a fax, neither the SMS text nor a subject alone enables send, while an attachment or
        // a body does. Blanks count as content for an SMS. flash needs flashAllowed and a sendable
        // SMS, and never applies to a fax. A running job or zero recipients disables both.
        const SendCommandStates states = sendCommandStates({c.draft, c.recipients, c.flashAllowed, c.jobRunning});
        EXPECT_EQ(states.send, c.send) << c.name;
        EXPECT_EQ(states.flash, c.flash) << c.name;
    }
}
