/*
 * Tests MessageSendJob, which turns a draft, the recipients and the send settings into a SendJob
 * for the gateway, and turns the gateway's SendResult back into a SendOutcome. JobFixture supplies
 * the configuration, a log sink and the installed program files, so each test can inspect the log
 * lines the job writes. prepare fills personalised texts per recipient, skips a repeat of the same
 * final text to the same number, builds the fax parts and logs credentials only in masked form.
 * Static helpers cover the missing-credentials text, key masking and refusing an oversized text or
 * attachment before anything is sent.
 */
#include "messaging/MessageSendJob.h"

#include "common/QtPrinters.h"
#include "contacts/ContactEntry.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ContactEntry contact(const QString& fileAs, const QString& mobile, const QString& fax = {},
                     const QString& firstName = {})
{
    ContactEntry entry;
    entry.setFileAs(fileAs);
    entry.setMobile(mobile);
    entry.setBusinessFax(fax);
    entry.setFirstName(firstName);
    return entry;
}

// The default key has twelve characters, so maskedKey keeps only the last four: ABCDEFGH1234
// becomes ********1234.
SendSettings withKey(const QString& key = QStringLiteral("ABCDEFGH1234"))
{
    SendSettings settings;
    settings.apiKey = key;
    settings.senderNr = QStringLiteral("Sendora");
    return settings;
}

// A job with its log lines collected.
struct JobFixture
{
    KonfigIni konfig;
    QStringList lines;
    // Handed to the job through the callback in job(); konfigAndSettingsReachTheJob expects them
    // in SendJob::programFiles.
    QList<ProgramFile> files {ProgramFile::installed(QStringLiteral("TavrinSMS"), QStringLiteral("1.2.3.4"))};

    // Builds a new job on every call from the same konfig, so a konfig change made between calls,
    // such as noUpdate, takes effect on the next job.
    MessageSendJob job()
    {
        return MessageSendJob(
            konfig, QStringLiteral("1.2.3.4"), [this](const QString& line) { lines << line; },
            [this] { return files; });
    }

    // The job for these entries, each a recipient of the draft's mode as the
    // window and the command line make them.
    SendJob prepare(const MessageDraft& draft, bool flash, const QList<ContactEntry>& entries,
                    const SendSettings& settings, const std::function<void(int n)>& preparing = {})
    {
        QList<MessageRecipient> recipients;
        for (const ContactEntry& entry : entries)
            recipients.append(MessageRecipient::of(entry, draft.mode));
        return job().prepare(draft, flash, recipients, settings, preparing);
    }
};

// Leaves the mode at its default, which the tests treat as SMS; only fax() sets a mode.
MessageDraft sms(const QString& text)
{
    MessageDraft draft;
    draft.smsText = text;
    return draft;
}

MessageDraft fax(const QString& subject, const QString& body, QList<FaxPart> attachments = {})
{
    MessageDraft draft;
    draft.mode = ComposeMode::Fax;
    draft.faxSubject = subject;
    draft.faxBody = body;
    draft.attachments = std::move(attachments);
    return draft;
}

// The recipient gets id 0 and no personal text; the tests vary only the name, number, answer code
// and transfer failure.
RecipientResult result(const QString& name, const QString& number, int code,
                       TransferFailure failure = TransferFailure::None)
{
    return {{0, name, number, {}}, code, failure};
}

} // namespace

// Each line ends with \n\r, the reverse of the usual CRLF order, and the empty line after the
// heading is two such endings.
TEST(MessageSendJob, missingCredentialsTextEndsEveryLineWithLineFeedAndReturn)
{
    EXPECT_EQ(MessageSendJob::missingCredentialsText(),
              QStringLiteral("FEHLER 11: Kundennummer/Passwort\n\r\n\rSie haben keine Kundennummer und/oder "
                             "Passwort\n\rim Bereich Optionen eingetragen.\n\r"));
}

TEST(MessageSendJob, credentialsAreANumberWithPasswordOrAKey)
{
    struct Case
    {
        const char* user;
        const char* password;
        const char* key;
        bool expected;
    };
    // A key alone is enough, but a customer number counts only together with a password.
    const Case cases[] = {
        {"", "", "KEY", true},     {"4711", "", "", false}, {"4711", "geheim", "", true},
        {"", "geheim", "", false}, {"", "", "", false},
    };
    for (const Case& c : cases) {
        SendSettings settings;
        settings.user = QString::fromUtf8(c.user);
        settings.password = QString::fromUtf8(c.password);
        settings.apiKey = QString::fromUtf8(c.key);
        EXPECT_EQ(settings.hasCredentials(), c.expected) << c.user << '/' << c.password << '/' << c.key;
    }
}

TEST(MessageSendJob, theKeyIsMaskedInTheDebugLineAndNeverLoggedInClear)
{
    EXPECT_EQ(MessageSendJob::maskedKey(QStringLiteral("ABCDEFGH1234")), QStringLiteral("********1234"));
    // With three characters there is nothing before the last four to hide, so abc comes back
    // unchanged.
    EXPECT_EQ(MessageSendJob::maskedKey(QStringLiteral("abc")), QStringLiteral("abc"));

    JobFixture f;
    f.konfig.debugLevel = 1;
    // At debug level 1, prepare logs which credential it uses. Searching all the lines for the
    // first eight characters proves the key appears only in masked form.
    const SendJob job = f.prepare(sms(QStringLiteral("Hallo")), false, {contact(u"A"_s, u"0171"_s)}, withKey());
    EXPECT_EQ(job.apiKey, QStringLiteral("ABCDEFGH1234"));
    EXPECT_TRUE(f.lines.contains(QStringLiteral("nutze API-Key [********1234]"))) << f.lines.join(u'|').toStdString();
    EXPECT_FALSE(f.lines.join(u'\n').contains(QStringLiteral("ABCDEFGH"))) << f.lines.join(u'|').toStdString();

    // With a customer number and password, the log names the number but the password never
    // appears.
    SendSettings login;
    login.user = QStringLiteral("4711");
    login.password = QStringLiteral("geheim");
    f.lines.clear();
    f.prepare(sms(QStringLiteral("Hallo")), false, {contact(u"A"_s, u"0171"_s)}, login);
    EXPECT_TRUE(f.lines.contains(QStringLiteral("nutze KDNR/PW-Key [4711]"))) << f.lines.join(u'|').toStdString();
    EXPECT_FALSE(f.lines.join(u'\n').contains(QStringLiteral("geheim")));

    f.konfig.debugLevel = 0;
    f.lines.clear();
    f.prepare(sms(QStringLiteral("Hallo")), false, {contact(u"A"_s, u"0171"_s)}, withKey());
    EXPECT_TRUE(f.lines.isEmpty()) << "debug lines only with a debug level: " << f.lines.join(u'|').toStdString();
}

TEST(MessageSendJob, messageTypeFollowsTheCommandAndTheMode)
{
    struct Case
    {
        MessageDraft draft;
        bool flash;
        MessageType type;
        RequestType request;
    };
    // The flash flag turns an SMS into a flash message but is ignored for a fax. The number
    // follows the mode: the business fax 0611 for a fax, the mobile 0171 otherwise.
    const Case cases[] = {
        {sms(u"x"_s), false, MessageType::Text, RequestType::Sms},
        {sms(u"x"_s), true, MessageType::Flash, RequestType::Sms},
        {fax(u"Betreff"_s, u""_s), false, MessageType::Fax, RequestType::Fax},
        {fax(u"Betreff"_s, u""_s), true, MessageType::Fax, RequestType::Fax},
    };
    JobFixture f;
    for (const Case& c : cases) {
        const SendJob job = f.prepare(c.draft, c.flash, {contact(u"A"_s, u"0171"_s, u"0611"_s)}, withKey());
        EXPECT_EQ(job.messageType, c.type);
        EXPECT_EQ(job.request, c.request);
        EXPECT_EQ(job.recipients.value(0).number,
                  c.request == RequestType::Fax ? QStringLiteral("0611") : QStringLiteral("0171"));
    }
}

TEST(MessageSendJob, faxCarriesACoverSheetOnlyWithSubjectOrBodyAndThePdfsInOrder)
{
    const QList<FaxPart> pdfs {FaxPart::pdf(u"a.pdf"_s, u"QQ=="_s), FaxPart::pdf(u"b.pdf"_s, u"Qg=="_s)};
    struct Case
    {
        const char* subject;
        const char* body;
        bool cover;
    };
    // A subject or body counts only if it has more than whitespace. When neither does, no cover
    // sheet is made and the parts are just the two PDFs.
    const Case cases[] = {{"Rechnung", "", true}, {"", "Text", true}, {"  ", " \n ", false}, {"", "", false}};
    JobFixture f;
    for (const Case& c : cases) {
        const SendJob job = f.prepare(fax(QString::fromUtf8(c.subject), QString::fromUtf8(c.body), pdfs), false,
                                      {contact(u"A"_s, {}, u"0611"_s)}, withKey());
        ASSERT_EQ(job.faxParts.size(), c.cover ? 3 : 2) << c.subject << '/' << c.body;
        if (c.cover) {
            EXPECT_EQ(job.faxParts[0].coverSubject, QString::fromUtf8(c.subject));
            EXPECT_EQ(job.faxParts[0].coverText, QString::fromUtf8(c.body)) << "the body as typed";
        }
        // Indexing from the end checks the PDF order whether or not a cover sheet comes first.
        EXPECT_EQ(job.faxParts[job.faxParts.size() - 2].pdfName, QStringLiteral("a.pdf"));
        EXPECT_EQ(job.faxParts.last().pdfName, QStringLiteral("b.pdf"));
    }
}

TEST(MessageSendJob, personalisedTextsAreFilledPerRecipient)
{
    JobFixture f;
    QList<int> prepared;
    // The third contact has no first name, so its text keeps the space after Hallo. Ids are list
    // positions counted from 1, and the preparing callback reports 1, 2, 3 as each recipient is
    // filled.
    const SendJob job = f.prepare(sms(u"Hallo [VORNAME]"_s), false,
                                  {contact(u"A"_s, u"01"_s, {}, u"Anna"_s), contact(u"B"_s, u"02"_s, {}, u"Bernd"_s),
                                   contact(u"C"_s, u"03"_s)},
                                  withKey(), [&](int n) { prepared << n; });
    ASSERT_EQ(job.recipients.size(), 3);
    EXPECT_EQ(job.recipients[0].text, QStringLiteral("Hallo Anna"));
    EXPECT_EQ(job.recipients[1].text, QStringLiteral("Hallo Bernd"));
    EXPECT_EQ(job.recipients[2].text, QStringLiteral("Hallo "));
    EXPECT_EQ(job.recipients[2].id, 3);
    EXPECT_EQ(prepared, (QList<int> {1, 2, 3}));

    // Without placeholders the recipient's text stays empty and the job's shared text is the one
    // sent.
    const SendJob plain = f.prepare(sms(u"Hallo"_s), false, {contact(u"A"_s, u"01"_s)}, withKey());
    EXPECT_TRUE(plain.recipients[0].text.isEmpty()) << "the job's text applies";
    EXPECT_EQ(plain.text, QStringLiteral("Hallo"));
}

TEST(MessageSendJob, aNumberReceivesEachFinalTextOnceAndKeepsItsListPosition)
{
    // Anna's and Ben's mobile and fax numbers are each written differently but count as the same
    // number; annaAgain's mobile is the same number once more.
    const ContactEntry anna = contact(u"Adler, Anna"_s, u"0171 1"_s, u"0611 1"_s, u"Anna"_s);
    const ContactEntry ben = contact(u"Adler, Ben"_s, u"+49 (0)171 1"_s, u"0049 611 1"_s, u"Ben"_s);
    const ContactEntry annaAgain = contact(u"Anna Adler"_s, u"01711"_s, {}, u"Anna"_s);
    const ContactEntry noNumber = contact(u"Niemand"_s, {});
    // In the second case anna and annaAgain both get "Hallo Anna", so annaAgain is skipped, while
    // Ben's "Hallo Ben" is a different text and goes out. Entries without any number are never
    // treated as the same number.
    const struct
    {
        const char* name;
        MessageDraft draft;
        QList<ContactEntry> list;
        QList<int> sent; // list positions that get a request
    } cases[] = {
        {"the same number written three ways, one text", sms(u"Termin morgen"_s), {anna, ben, annaAgain}, {1}},
        {"two people on one phone, greeted by name", sms(u"Hallo [VORNAME]"_s), {anna, ben, annaAgain}, {1, 2}},
        {"a fax goes to a number once", fax({}, u"Anbei"_s), {anna, ben}, {1}},
        {"entries without a number are never merged", sms(u"Hallo"_s), {noNumber, noNumber}, {1, 2}},
    };
    // A fresh fixture per case keeps the log lines of different cases apart.
    for (const auto& c : cases) {
        JobFixture f;
        const SendJob job = f.prepare(c.draft, false, c.list, withKey());
        QList<int> ids;
        for (const Recipient& r : job.recipients)
            ids << r.id;
        EXPECT_EQ(ids, c.sent) << c.name;
        // Each skipped entry writes one log line, so the count is list size minus sent positions:
        // 3 − 1 = 2 for the first case, and 2 − 2 = 0 for the entries without a number.
        const int skipped = int(c.list.size() - c.sent.size());
        EXPECT_EQ(f.lines.filter(u"übergangen: dieselbe Nachricht geht bereits an diese Nummer"_s).size(), skipped)
            << c.name;
    }
    // The skip line names the skipped entry by its save-as name and its number as written, not by
    // the first entry's.
    JobFixture f;
    f.prepare(sms(u"x"_s), false, {anna, annaAgain}, withKey());
    EXPECT_TRUE(
        f.lines.contains(u"Empfänger Anna Adler [01711] übergangen: dieselbe Nachricht geht bereits an diese Nummer"_s))
        << f.lines.join(u'\n').toStdString();
}

TEST(MessageSendJob, konfigAndSettingsReachTheJob)
{
    JobFixture f;
    // doNotSend becomes test mode and secure selects HTTPS. The timeout and noUpdate each write
    // one log line even at the default debug level, and the confirmation address is dropped while
    // the delivery notice is off.
    f.konfig.doNotSend = true;
    f.konfig.testTimeout = 30;
    f.konfig.noUpdate = true;
    SendSettings settings = withKey();
    settings.deliveryNotice = false;
    settings.confirmEmailAddress = QStringLiteral("a@b.de");
    settings.secure = true;
    MessageDraft draft = sms(u"x"_s);
    draft.sendDate = QStringLiteral("2024-06-01 08:00:00");
    const SendJob job = f.prepare(draft, false, {contact(u"A"_s, u"01"_s)}, settings);
    EXPECT_TRUE(job.testMode);
    EXPECT_EQ(job.transport, Transport::Https);
    EXPECT_TRUE(job.confirmEmail.isEmpty()) << "no address without a delivery notice";
    EXPECT_FALSE(job.deliveryNotice);
    EXPECT_EQ(job.sendDate, QStringLiteral("2024-06-01 08:00:00"));
    EXPECT_EQ(job.sender, QStringLiteral("Sendora"));
    EXPECT_EQ(job.appVersion, QStringLiteral("1.2.3.4"));
    ASSERT_EQ(job.programFiles.size(), 1);
    EXPECT_EQ(job.programFiles[0].name, QStringLiteral("TavrinSMS"));
    EXPECT_EQ(f.lines, (QStringList {u"Timeout: 30"_s, u"Update deaktiviert"_s}));

    settings.deliveryNotice = true;
    // With the notice on, the address passes through, even for a job with no recipients.
    EXPECT_EQ(f.prepare(draft, false, {}, settings).confirmEmail, QStringLiteral("a@b.de"));
}

TEST(MessageSendJob, resultsBecomeCountsFailuresAndTheJobError)
{
    JobFixture f;
    SendResult sent;
    // The failed recipient's name has 70 characters and its number 50; the failure record cuts
    // them to 60 and 40. Code 0 counts as sent, and both code 20 and -1 with a connection failure
    // count as failures.
    sent.recipients = {result(QString(70, u'N'), QString(50, u'1'), 20), result(u"Anna"_s, u"0171"_s, 0),
                       result(u"Bernd"_s, u"0172"_s, -1, TransferFailure::Connection)};
    sent.balance = 1234.5;
    sent.programFiles = {ProgramFile::installed(u"TavrinSMS"_s, u"1.0.0.0"_s)};
    sent.programFiles[0].updatePath = QStringLiteral("https://x/");
    const SendOutcome outcome = f.job().evaluate(ComposeMode::Sms, 3, sent);
    EXPECT_EQ(outcome.sent, 1);
    ASSERT_EQ(outcome.failures.size(), 2);
    EXPECT_EQ(outcome.failures[0], (FailureRecord {QString(60, u'N'), QString(40, u'1'), 20}));
    EXPECT_EQ(outcome.failures[1], (FailureRecord {u"Bernd"_s, u"0172"_s, -1}));
    EXPECT_EQ(outcome.sentSms, (QList<SentRecipient> {{u"Anna"_s, u"0171"_s}}));
    EXPECT_EQ(outcome.jobError, SendOutcome::JobError::None) << "one answer came";
    EXPECT_EQ(outcome.updateOffers.size(), 1);
    // 1234.5 is shown with German grouping, a comma and two decimals.
    EXPECT_EQ(outcome.balanceText(QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("Guthaben: 1.234,50 Euro"));
    EXPECT_TRUE(f.job().evaluate(ComposeMode::Fax, 3, sent).sentSms.isEmpty()) << "a fax makes no history";

    f.konfig.noUpdate = true;
    // With noUpdate set in konfig, no update offers come back even though the answer carries
    // program files.
    EXPECT_TRUE(f.job().evaluate(ComposeMode::Sms, 3, sent).updateOffers.isEmpty());

    struct Case
    {
        QList<TransferFailure> failures;
        SendOutcome::JobError jobError;
    };
    // A job error is set only when two or more recipients failed and all of them failed the same
    // way, by connection or by timeout. Mixed failures, Other failures or an empty answer give
    // None.
    const Case cases[] = {
        {{TransferFailure::Connection, TransferFailure::Connection}, SendOutcome::JobError::Connection},
        {{TransferFailure::Timeout, TransferFailure::Timeout}, SendOutcome::JobError::Timeout},
        {{TransferFailure::Timeout, TransferFailure::Connection}, SendOutcome::JobError::None},
        {{TransferFailure::Other, TransferFailure::Other}, SendOutcome::JobError::None},
        {{}, SendOutcome::JobError::None},
    };
    for (const Case& c : cases) {
        SendResult failed;
        for (const TransferFailure failure : c.failures)
            failed.recipients.append(result(u"X"_s, u"01"_s, -1, failure));
        EXPECT_EQ(f.job().evaluate(ComposeMode::Sms, int(c.failures.size()), failed).jobError, c.jobError);
    }
}

TEST(MessageSendJob, statusTextAndKindFollowTheOutcome)
{
    struct Case
    {
        ComposeMode mode;
        int sent;
        SendOutcome::JobError jobError;
        const char* text;
        bool success;
    };
    using JobError = SendOutcome::JobError;
    // SMS uses the singular only for exactly one; zero sent is a failure. A fax has one fixed text
    // for any count above zero. A job error replaces the count text, as with three sent and a
    // timeout.
    const Case cases[] = {
        {ComposeMode::Sms, 0, JobError::None, "0 SMS wurden versendet", false},
        {ComposeMode::Sms, 1, JobError::None, "1 SMS wurde versendet", true},
        {ComposeMode::Sms, 12, JobError::None, "12 SMS wurden versendet", true},
        {ComposeMode::Fax, 0, JobError::None, "Fax wurde nicht versendet", false},
        {ComposeMode::Fax, 2, JobError::None, "Fax(e) wurde(n) versendet", true},
        {ComposeMode::Sms, 0, JobError::Connection, "Fehler bei der Internetverbindung!", false},
        {ComposeMode::Sms, 3, JobError::Timeout, "Timeout bei der Verbindung!", false},
    };
    for (const Case& c : cases) {
        SendOutcome outcome;
        outcome.mode = c.mode;
        outcome.sent = c.sent;
        outcome.jobError = c.jobError;
        EXPECT_EQ(outcome.statusText(), QString::fromUtf8(c.text));
        EXPECT_EQ(outcome.statusKind(), c.success ? SendOutcome::StatusKind::Success : SendOutcome::StatusKind::Failure)
            << c.text;
    }
}

TEST(MessageSendJob, balanceIsShownOnlyWhenAnAnswerCarriedOne)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    SendOutcome outcome;
    // A default outcome and an explicit 0.0 both show no balance.
    EXPECT_TRUE(outcome.balanceText(german).isEmpty());
    outcome.balance = 0.0;
    EXPECT_TRUE(outcome.balanceText(german).isEmpty());
    outcome.balance = 99.82;
    EXPECT_EQ(outcome.balanceText(german), QStringLiteral("Guthaben: 99,82 Euro"));
    outcome.balance = 1234567.891;
    // 1234567.891 is rounded to two decimals: 1.234.567,89.
    EXPECT_EQ(outcome.balanceText(german), QStringLiteral("Guthaben: 1.234.567,89 Euro"));
}

TEST(MessageSendJob, aTextOverTheMaximumAndOversizedAttachmentsAreRefusedBeforeSending)
{
    // Builds a PDF part whose Base64 data decodes to exactly the given number of bytes, so the
    // size limit can be hit to the byte.
    const auto pdfOf = [](qint64 bytes) {
        return FaxPart::pdf(u"a.pdf"_s, QString::fromLatin1(QByteArray(bytes, '%').toBase64()));
    };
    const qint64 fiveMiB = 5 * 1024 * 1024;
    const auto maximum = [](int length) {
        SendSettings settings = withKey();
        settings.maximumSmsLength = length;
        return settings;
    };
    // 918 characters is the default maximum. 917 characters plus a newline count as 919, so the
    // newline counts twice. The emoji adds two, its UTF-16 length: 159 + 2 = 161 against a stored
    // 160. Two PDFs of 5 MiB exactly reach the 10 MB limit and pass, while one byte more is
    // refused.
    const struct
    {
        const char* name;
        MessageDraft draft;
        SendSettings settings;
        const char* refusal; // contained; "" when it may go out
    } cases[] = {
        {"six parts", sms(QString(918, u'a')), withKey(), ""},
        {"one more", sms(QString(917, u'a') + u"\n"_s), withKey(),
         "Der Text ist zu lang: 919 Zeichen, höchstens 918 Zeichen können gesendet werden."},
        {"a stored maximum", sms(QString(159, u'a') + u"😀"_s), maximum(160),
         "Der Text ist zu lang: 161 Zeichen, höchstens 160 Zeichen können gesendet werden."},
        {"a fax text is no SMS", fax({}, QString(2000, u'a')), maximum(160), ""},
        {"two PDFs of exactly 5 MiB", fax({}, {}, {pdfOf(fiveMiB), pdfOf(fiveMiB)}), withKey(), ""},
        {"one byte more", fax({}, {}, {pdfOf(fiveMiB), pdfOf(fiveMiB + 1)}), withKey(), "höchstens 10 MB"},
    };
    for (const auto& c : cases) {
        const QString refusal = MessageSendJob::refusal(c.draft, c.settings);
        // The first character tells an expected refusal from the empty string that means the draft
        // may go out.
        if (*c.refusal)
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << c.name << ": " << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.isEmpty()) << c.name << ": " << refusal.toStdString();
    }
}
