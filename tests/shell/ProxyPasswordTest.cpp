/*
 * Tests the proxy password dialog on its own and the controller that asks for the password before
 * a send job and from a menu entry. DialogAnswer supplies the runner the controller calls to show
 * the dialog. The runner types the set password and clicks OK, or rejects when no password is set,
 * and counts each showing. Each controller test builds a fresh fixture from a konfig text, starts
 * the window and reads the password the gateway client was given.
 */
#include "common/ChildLookup.h"
#include "gateway/GatewayClient.h"
#include "messaging/widgets/ProxyPasswordDialog.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"
#include "shell/ProxyPasswordController.h"

#include <QAction>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers the dialog: types the password and clicks OK, or closes it
// without OK when there is none.
struct DialogAnswer
{
    // An empty optional rejects the dialog; an empty string would still be typed and confirmed
    // with OK.
    std::optional<QString> password;
    int shown = 0;

    // The runner captures this, so the DialogAnswer must outlive its use. Changing `password`
    // between triggers changes the next answer.
    ProxyPasswordRunner runner()
    {
        return [this](ProxyPasswordDialog& dialog) {
            ++shown;
            if (!password) {
                dialog.reject();
                return dialog.result();
            }
            QTest::keyClicks(child<QLineEdit>(dialog, u"passwordEdit"_s), *password);
            QTest::mouseClick(child<QPushButton>(dialog, u"okButton"_s), Qt::LeftButton);
            return dialog.result();
        };
    }
};

// Every file below the folder that holds the text in UTF-8.
QStringList filesHolding(const QString& folder, const QString& text)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (readFile(path).contains(text.toUtf8()))
            found << path;
    }
    return found;
}

} // namespace

TEST(ProxyPasswordDialog, masksWithStarsShowsInClearWhileDownAndOnlyOkHandsThePasswordBack)
{
    ProxyPasswordDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), u"Proxy Einstellungen"_s);
    EXPECT_EQ(child<QLabel>(dialog, u"passwordLabel"_s)->text(), u"Passwort"_s);
    auto* edit = child<QLineEdit>(dialog, u"passwordEdit"_s);
    auto* show = child<QToolButton>(dialog, u"showPasswordButton"_s);
    EXPECT_EQ(show->toolTip(), u"Im Klartext anzeigen"_s);
    EXPECT_EQ(child<QPushButton>(dialog, u"okButton"_s)->text(), u"OK"_s);

    QTest::keyClicks(edit, u"geheim"_s);
    // Six stars for the six typed characters.
    EXPECT_EQ(edit->displayText(), u"******"_s);
    show->click();
    EXPECT_EQ(edit->displayText(), u"geheim"_s);
    show->click();
    EXPECT_FALSE(show->isChecked()) << "the button can be released again";
    EXPECT_EQ(edit->displayText(), u"******"_s);

    // Shown modally as the program shows it; the window's close button gives no OK.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
    // The zero-delay timer fires once the modal loop is running, so the close reaches the dialog
    // while it is shown.
    EXPECT_EQ(runProxyPasswordDialog(dialog), QDialog::Rejected);
    // After rejection password() gives nothing back, although text was typed earlier.
    EXPECT_TRUE(dialog.password().isEmpty());

    QTimer::singleShot(0, &dialog,
                       [&dialog] { QTest::mouseClick(child<QPushButton>(dialog, u"okButton"_s), Qt::LeftButton); });
    EXPECT_EQ(runProxyPasswordDialog(dialog), QDialog::Accepted);
    // After OK the earlier typed text is handed back.
    EXPECT_EQ(dialog.password(), u"geheim"_s);
}

TEST(ProxyPasswordController, theSendJobIsAskedOnlyWhileTheRequiredPasswordIsUnknown)
{
    struct Case
    {
        const char* what;
        const char* konfig;
        std::optional<QString> typed; // nullopt: closed without OK
        int shown;
        std::optional<QString> returned;
        QString gatewayPassword;
    };
    // Worked second call: in "asked and closed" nothing becomes known, so the second job asks
    // again and shown becomes 2. In "asked and confirmed" it stays 1, and in the two cases that
    // never ask it stays 0.
    const Case cases[] = {
        {"not required", "[proxy]\nserver=127.0.0.1\n", u"x"_s, 0, std::nullopt, QString()},
        {"known from konfig.ini", "[proxy]\nserver=127.0.0.1\npassword=ini-pw\npassword_required=1\n", u"x"_s, 0,
         std::nullopt, u"ini-pw"_s},
        {"asked and confirmed", "[proxy]\nserver=127.0.0.1\npassword_required=1\n", u"getippt"_s, 1, u"getippt"_s,
         u"getippt"_s},
        {"asked and closed", "[proxy]\nserver=127.0.0.1\npassword_required=1\n", std::nullopt, 1, std::nullopt,
         QString()},
    };
    for (const Case& c : cases) {
        // A new fixture per case, so a password known in one case cannot carry into the next.
        MainWindowFixture f;
        f.writeKonfig(c.konfig);
        MainWindow& form = f.start();
        DialogAnswer answer {c.typed};
        ProxyPasswordController& proxy = *form.proxyPassword();
        proxy.setRunner(answer.runner());

        // Only a confirmed dialog returns a password. A password from konfig.ini returns nullopt
        // but still reaches the gateway client.
        EXPECT_EQ(proxy.askBeforeSend(), c.returned) << c.what;
        EXPECT_EQ(answer.shown, c.shown) << c.what;
        EXPECT_EQ(form.gatewayClient()->options().proxy.password, c.gatewayPassword) << c.what;
        // The next job asks again only while nothing is known.
        proxy.askBeforeSend();
        // The condition yields c.shown unless the dialog was shown and then closed without OK; in
        // that case it yields 2.
        EXPECT_EQ(answer.shown, c.typed || c.shown == 0 ? c.shown : 2) << c.what;
    }
}

TEST(ProxyPasswordController, theMenuEntryReplacesThePasswordThatIsNeverLoggedNorStored)
{
    MainWindowFixture f;
    // Debug level 2 makes the program write a log, so the file scan also covers log output; the
    // non-empty check confirms the log exists.
    f.writeKonfig("[debug]\nlevel=2\n[proxy]\nserver=127.0.0.1\nport=3128\npassword_required=1\n");
    MainWindow& form = f.start();
    QAction* entry = form.commands()->action(MainCommands::Command::ProxyPassword);
    // The entry is expected to be visible because konfig.ini sets password_required.
    ASSERT_TRUE(entry->isVisible());

    // Distinctive texts, so a match in the file scan can only come from these passwords.
    const QString first = u"Zq9-erstes-Passwort"_s;
    const QString second = u"Zq9-zweites-Passwort"_s;
    DialogAnswer answer {first};
    form.proxyPassword()->setRunner(answer.runner());
    entry->trigger();
    EXPECT_EQ(form.gatewayClient()->options().proxy.password, first);
    answer.password = second;
    entry->trigger();
    EXPECT_EQ(form.proxyPassword()->knownPassword(), second);
    EXPECT_EQ(form.gatewayClient()->options().proxy.password, second);
    answer.password.reset();
    entry->trigger();
    EXPECT_EQ(form.proxyPassword()->knownPassword(), second) << "closing without OK keeps it";
    // One showing for each of the three triggers, including the one closed without OK.
    EXPECT_EQ(answer.shown, 3);

    form.close(); // writes what the window keeps on closing
    EXPECT_FALSE(f.logText().isEmpty());
    // Scans every file under the fixture's folder after the close has written its state.
    for (const QString& password : {first, second})
        EXPECT_EQ(filesHolding(f.dir.path(), password), QStringList()) << password.toStdString();
}
