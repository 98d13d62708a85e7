/*
 * Checks that the main window and the command-line program turn the same draft into the same
 * gateway requests, or refuse it alike. SetUp stores one own contact in the profile's database and
 * switches own contacts on before the window starts. Each draft is then sent once through the
 * window's commands and once through a child process pointed at the same four folders by
 * environment variables. Both paths count m_sim's recorded lines before sending and pass that
 * count to requests(), and comparable() drops the one field in which the two programs may differ.
 * The test ends by checking that both refuse an over-long text with the same maximum.
 */
#include "common/ChildLookup.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"
#include "contacts/ContactSourceSetting.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/widgets/ContactTreeView.h"
#include "database/Database.h"
#include "database/OwnContactStore.h"
#include "messaging/widgets/SendTimeDialog.h"
#include "settings/SettingsKeys.h"
#include "shell/AddressBookController.h"
#include "shell/ComposeController.h"
#include "shell/SendJobFixture.h"

#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QProcess>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;

namespace {

// One message, composed in the window as a user does it and given to the
// command line as a script does.
struct Draft
{
    // Label for SCOPED_TRACE, so a failing assertion names its draft.
    const char* name;
    QStringList numbers;  // typed
    QStringList contacts; // own contacts by their display name
    QString text;         // SMS text or fax cover text
    QStringList pdfs {};  // fax attachments; a fax when not empty
    // Chooses SendFlashMessage in the window and adds --flash on the command line.
    bool flash = false;
    // "yyyy-MM-dd HH:mm:ss"; empty means the send-time dialog is rejected in the window and no
    // --at is given on the command line.
    QString sendDate {};
};

// The window and the command line on one profile and one local gateway: the
// same draft must make the same requests, or be refused by both.
class FrontEndsTest : public SendJobFixture
{
protected:
    void SetUp() override
    {
        {
            // The inner block ends this Database's lifetime before startWith({}) starts the window
            // on the same folders.
            Database database(m_window.paths, {}, m_window.prompts);
            ASSERT_TRUE(database.initialize({})) << database.lastError().toStdString();
            ASSERT_TRUE(database.open());
            OwnContactRecord max;
            max.salutation = u"Herr"_s;
            max.firstName = u"Max"_s;
            max.lastName = u"Muster"_s;
            max.fileAs = u"Muster, Max"_s;
            max.mobile = u"0151 100"_s;
            max.fax = u"0611 100"_s;
            // The single own contact, with both a mobile and a fax number, so the same name serves
            // the personalised SMS draft and the fax draft.
            ASSERT_TRUE(OwnContactStore(database.connection()).insert(max));
        }
        // Own contacts must show in the contact tree, or takeContact finds no node to select.
        ASSERT_TRUE(m_window.settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), true));
        startWith({});
    }

    // The requests the window made for the draft; nullopt when it refused it
    // (with the refusal in `refusal`).
    std::optional<QList<QJsonObject>> sendFromWindow(const Draft& d, QString& refusal)
    {
        // Recipients of the previous draft would otherwise be sent to again.
        window().recipientList().clear();
        // The mode button is triggered only when the current mode differs from the one the draft
        // needs: Fax when it has PDFs, Sms otherwise.
        if (!d.pdfs.isEmpty() && window().composeMode() != ComposeMode::Fax)
            action(Command::ComposeModeButton)->trigger();
        if (d.pdfs.isEmpty() && window().composeMode() != ComposeMode::Sms)
            action(Command::ComposeModeButton)->trigger();
        // A typed number is added with itself as its display name.
        for (const QString& number : d.numbers)
            window().addressBook()->addTypedRecipient(number, number);
        for (const QString& name : d.contacts)
            takeContact(name);
        // Both edits are cleared, so text from a draft of the other mode cannot carry over.
        messageEdit()->clear();
        child<QPlainTextEdit>(window(), u"faxBodyEdit"_s)->clear();
        if (d.pdfs.isEmpty()) {
            // Pasted, so that a text beyond the maximum reaches the edit.
            QGuiApplication::clipboard()->setText(d.text);
            action(Command::PasteFromClipboard)->trigger();
        } else {
            child<QPlainTextEdit>(window(), u"faxBodyEdit"_s)->setPlainText(d.text);
            for (const QString& pdf : d.pdfs)
                EXPECT_TRUE(window().compose()->addAttachment(pdf));
        }
        // Replaces the dialog's run: it fills the date and time edits from sendDate and accepts
        // only when a date was given.
        window().compose()->setSendTimeRunner([&](SendTimeDialog& dialog) {
            const QDateTime at = QDateTime::fromString(d.sendDate, u"yyyy-MM-dd HH:mm:ss");
            child<QDateEdit>(dialog, u"dateEdit"_s)->setDate(at.date());
            child<QTimeEdit>(dialog, u"timeEdit"_s)->setTime(at.time());
            return d.sendDate.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
        action(Command::SetSendTime)->trigger();

        // Counts taken before sending, so a refusal and the new requests can be told apart from
        // earlier drafts.
        const size_t before = m_sim->recordedLines().size();
        const qsizetype errors = m_window.prompts.errors.size();
        const qsizetype finished = outcomes.size();
        action(d.flash ? Command::SendFlashMessage : Command::SendMessage)->trigger();
        // A refusal shows as a controller that is not running and no new outcome; its text is the
        // first error prompt recorded after the send, and value() yields an empty string when
        // there was none.
        if (!controller().isRunning() && outcomes.size() == finished) {
            refusal = m_window.prompts.errors.value(errors);
            return std::nullopt;
        }
        // Waits up to 60 s for the job's outcome.
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes.size() > finished; }, 60000));
        // Ten minutes on, so that the next draft is no repeat.
        m_window.clock.advanceMSecs(11 * 60 * 1000);
        return requests(before);
    }

    // Builds arguments in a fixed order: --fax, each --to, each --contact, --text, each --pdf,
    // then --flash and --at.
    std::optional<QList<QJsonObject>> sendFromCommandLine(const Draft& d, QString& refusal)
    {
        QStringList arguments {u"send"_s};
        if (!d.pdfs.isEmpty())
            arguments << u"--fax"_s;
        for (const QString& number : d.numbers)
            arguments << u"--to"_s << number;
        for (const QString& name : d.contacts)
            arguments << u"--contact"_s << name;
        arguments << u"--text"_s << d.text;
        for (const QString& pdf : d.pdfs)
            arguments << u"--pdf"_s << pdf;
        if (d.flash)
            arguments << u"--flash"_s;
        if (!d.sendDate.isEmpty())
            arguments << u"--at"_s << d.sendDate;

        QProcess process;
        // The child reads the same program, config, machine config and data folders as the window,
        // so it sees the same settings and contacts.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TAVRIN_PROGRAM_DIR"_s, m_window.paths.programDir);
        env.insert(u"TAVRIN_CONFIG_DIR"_s, m_window.paths.userConfigDir);
        env.insert(u"TAVRIN_MACHINE_CONFIG_DIR"_s, m_window.paths.machineConfigDir);
        env.insert(u"TAVRIN_DATA_DIR"_s, m_window.paths.userDataDir);
        process.setProcessEnvironment(env);
        const size_t before = m_sim->recordedLines().size();
        process.start(QStringLiteral(TAVRIN_CLI_PATH), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Exit code 2 counts as a refusal, with stderr as its text; any other code must be 0.
        if (process.exitCode() == 2) {
            refusal = err;
            EXPECT_EQ(m_sim->recordedLines().size(), before) << "nothing is sent after a refusal";
            return std::nullopt;
        }
        EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
        return requests(before);
    }

    // Looks only at the direct children of the own contacts root, matching fileAs, and adds the
    // first match as the tree view's current index does; no match fails the test.
    void takeContact(const QString& name)
    {
        ContactTreeModel& tree = window().contactTree();
        const ContactNode* root = tree.topLevelRoot(ContactSource::OwnContacts);
        ASSERT_NE(root, nullptr);
        for (const auto& child : root->children) {
            if (child->entry && child->entry->fileAs() == name) {
                window().addressBook()->contactTreeView()->setCurrentIndex(tree.modelIndex(child.get()));
                window().addressBook()->addSelectedContacts();
                return;
            }
        }
        ADD_FAILURE() << "no contact " << name.toStdString();
    }

    // What the two programs may tell the gateway differently: their own
    // version numbers.
    static QList<QJsonObject> comparable(QList<QJsonObject> bodies)
    {
        for (QJsonObject& body : bodies)
            body.remove(u"appversion"_s);
        return bodies;
    }

    // Writes the file under m_simDir and returns its full path for --pdf and addAttachment.
    QString pdf(const QString& name, const QByteArray& content)
    {
        const QString path = m_simDir.filePath(name);
        EXPECT_TRUE(writeFile(path, content));
        return path;
    }
};

} // namespace

TEST_F(FrontEndsTest, theSameDraftMakesTheSameRequestsOrTheSameRefusal)
{
    ASSERT_TRUE(m_window.settings.setValue(SettingsKeys::kSMSlength, 2000)); // held to six parts
    ASSERT_TRUE(m_window.settings.setValue(SettingsKeys::kFlashSMSOK, true));
    window().applyStoredSettings();
    // 916 letters plus one emoji of two UTF-16 units: 918 units, the six-part maximum the refusal
    // below names.
    const QString sixParts = QString(916, u'a') + u"😀"_s;
    const QString eins = pdf(u"eins.pdf"_s, "%PDF-1.4 eins");
    const QString zwei = pdf(u"zwei.pdf"_s, QByteArray(4000, 'x'));
    const Draft drafts[] = {
        {"plain SMS to two numbers", {u"01711"_s, u"+49172"_s}, {}, u"Termin morgen, 9 Uhr"_s},
        {"personalised SMS to a contact", {}, {u"Muster, Max"_s}, u"Sehr geehrte[EXTM] [ANREDE] [NACHNAME]"_s},
        {"six parts with an emoji and a line break", {u"01711"_s}, {}, sixParts.left(900) + u"\n"_s + u"😀"_s},
        {"one number twice", {u"01711"_s, u"+491711"_s}, {}, u"Einmal"_s},
        {"flash SMS at a time", {u"01711"_s}, {}, u"Blitz"_s, {}, true, u"2030-01-02 03:04:05"_s},
        {"fax with cover text and two PDFs", {u"0611"_s}, {u"Muster, Max"_s}, u"Anbei"_s, {eins, zwei}},
    };
    // Each draft goes through the window first, then through the command line.
    for (const Draft& d : drafts) {
        SCOPED_TRACE(d.name);
        QString windowRefusal;
        QString commandLineRefusal;
        const std::optional<QList<QJsonObject>> fromWindow = sendFromWindow(d, windowRefusal);
        const std::optional<QList<QJsonObject>> fromCommandLine = sendFromCommandLine(d, commandLineRefusal);
        // A refusal of any listed draft stops the test and shows its text.
        ASSERT_TRUE(fromWindow) << windowRefusal.toStdString();
        ASSERT_TRUE(fromCommandLine) << commandLineRefusal.toStdString();
        EXPECT_FALSE(fromWindow->isEmpty());
        // Requests must match one by one and in order.
        EXPECT_EQ(comparable(*fromWindow), comparable(*fromCommandLine));
        // Only the command line's first request is checked for a non-empty "files" array.
        EXPECT_TRUE(fromCommandLine->value(0)[u"files"_s].toArray().size() > 0) << "the program files are reported";
    }

    // Beyond six parts both refuse, naming the maximum.
    const Draft tooLong {"seven parts", {u"01711"_s}, {}, QString(919, u'b')};
    QString windowRefusal;
    QString commandLineRefusal;
    // 919 characters, one over 918: both must refuse.
    EXPECT_FALSE(sendFromWindow(tooLong, windowRefusal));
    EXPECT_FALSE(sendFromCommandLine(tooLong, commandLineRefusal));
    const QString expected = u"Der Text ist zu lang: 919 Zeichen, höchstens 918 Zeichen können gesendet werden."_s;
    EXPECT_EQ(windowRefusal, expected);
    // The command line's refusal only has to start with the window's text, so it may carry more
    // after it.
    EXPECT_TRUE(commandLineRefusal.startsWith(expected)) << commandLineRefusal.toStdString();

    // A stored maximum below six parts holds for both.
    ASSERT_TRUE(m_window.settings.setValue(SettingsKeys::kSMSlength, 160));
    // Lowered to 160, so 161 characters is one over the stored maximum.
    window().applyStoredSettings();
    const Draft overStored {"over the stored maximum", {u"01711"_s}, {}, QString(161, u'c')};
    EXPECT_FALSE(sendFromWindow(overStored, windowRefusal));
    EXPECT_FALSE(sendFromCommandLine(overStored, commandLineRefusal));
    EXPECT_TRUE(windowRefusal.contains(u"höchstens 160 Zeichen"_s)) << windowRefusal.toStdString();
    EXPECT_TRUE(commandLineRefusal.contains(u"höchstens 160 Zeichen"_s)) << commandLineRefusal.toStdString();
}
