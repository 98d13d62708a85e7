/*
 * Exercises the main window end to end through MainWindowFixture: the menus, tool bar and context
 * menus it builds, the steps and log lines of start-up, the effect of konfig.ini entries and
 * command-line switches, and how its commands change the database, the contact tree and the
 * recipient list. Each test builds its own fixture, which records prompts, opened links, settings
 * and the log so that what the window asked, showed or wrote can be checked afterwards. Most tests
 * call start() before looking at state that start-up sets, while the menu and link tests only
 * construct the window. The two server tests run against a private PostgreSQL instance and skip
 * when none can be started.
 */
#include "common/PrivatePostgres.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"
#include "common/TestFiles.h"
#include "contacts/ContactSource.h"
#include "contacts/ContactSourceSetting.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContactCommands.h"
#include "contacts/widgets/ContactTreeView.h"
#include "database/Database.h"
#include "database/FolderStore.h"
#include "database/OwnContactStore.h"
#include "gateway/GatewayClient.h"
#include "notify/widgets/StatusBarWidget.h"
#include "settings/SettingsKeys.h"
#include "shell/AccessKeys.h"
#include "shell/AddressBookController.h"
#include "shell/ApplicationSetup.h"
#include "shell/ComposeController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"
#include "shell/OwnContactsController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A menu as a list of captions, "—" for a separator, "+" before a hidden
// entry and "!" before a disabled one (Qt reports hidden entries as disabled
// too, so only visible ones get the mark).
QStringList entries(const QList<QAction*>& actions)
{
    // Captions are collected in action order, so a comparison checks the order as well as the set.
    // Example: a visible but disabled "Nachricht löschen" gives "!Nachricht löschen", a hidden
    // separator gives "+—", and a hidden disabled entry gets only "+" before its caption.
    QStringList result;
    for (QAction* action : actions) {
        // Separators have no caption of their own and are shown as the dash; every other caption
        // passes through withoutAccessKey before it is listed.
        QString text = action->isSeparator() ? QStringLiteral("—") : withoutAccessKey(action->text());
        // The visibility test keeps "!" off hidden entries, so their disabled state never shows as
        // a mark.
        if (action->isVisible() && !action->isEnabled())
            text.prepend(QLatin1Char('!'));
        // Together with the check above, an entry carries at most one of the two marks.
        if (!action->isVisible())
            text.prepend(QLatin1Char('+'));
        result << text;
    }
    return result;
}

// Finds a top-level menu by its title with ampersands dropped, so the action text "&Datei" matches
// "Datei"; the first match wins, and nullptr means no such menu, which callers assert against.
QMenu* topMenu(MainWindow& form, const QString& title)
{
    for (QAction* action : form.menuBar()->actions())
        if (QString(action->text()).remove(QLatin1Char('&')) == title)
            return action->menu();
    return nullptr;
}

// Turns UTF-8 literals into QStrings so captions with umlauts, "ß" or the dash compare equal to
// the window's texts; the order of the items is kept.
QStringList lines(std::initializer_list<const char*> items)
{
    QStringList result;
    for (const char* item : items)
        result << QString::fromUtf8(item);
    return result;
}

} // namespace

// Runs without start(), so every entry shows the state it has right after construction.
TEST(MainWindow, mainMenuHasEveryEntryInOrderWithStartStates)
{
    MainWindowFixture f;
    MainWindow& form = f.window();

    // Top-level titles are compared as raw action texts, ampersands included, unlike the entries
    // of each menu below.
    QStringList titles;
    for (QAction* action : form.menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, lines({"&Datei", "&Bearbeiten", "&Aktionen", "E&xtras", "&Hilfe"})) << "with access keys";

    // Each row pairs a top menu with its entries in the marked form that entries() produces; the
    // "+" rows are present in the menu but not shown.
    const struct
    {
        const char* menu;
        QStringList expected;
    } menus[] = {
        {"Datei", lines({"Telefonnummer eingeben", "+Textbaustein erfassen", "+Verteilerliste speichern", "—",
                         "Historie anzeigen", "—", "Datenbank", "—", "Beenden"})},
        {"Bearbeiten", lines({"!Telefonnummer löschen",
                              "!Komplette Verteilerliste löschen",
                              "—",
                              "!Nachricht löschen",
                              "—",
                              "!Verteilerliste speichern",
                              "!Verteilerliste löschen",
                              "—",
                              "Textbaustein erfassen",
                              "Textbaustein löschen",
                              "—",
                              "Eigene Kontakte erfassen",
                              "—",
                              "Kontakt suchen",
                              "Marketing selektion",
                              "Geburtstag/Jahrestag",
                              "—",
                              "Versandzeitpunkt festlegen",
                              "—",
                              "!Nachricht versenden",
                              "!Nachricht versenden [Flash-SMS]"})},
        {"Aktionen", lines({"Kundencenter", "+Proxy-Server"})},
        {"Extras", lines({"Optionen"})},
        {"Hilfe", lines({"Tavrin GmbH Homepage", "—", "Kontakt per E-Mail", "Jetzt nach Updates suchen", "—",
                         "Info über Sendora"})},
    };
    for (const auto& m : menus) {
        QMenu* menu = topMenu(form, QString::fromUtf8(m.menu));
        // ASSERT ends the test on a missing menu, since the comparison below would otherwise
        // dereference nullptr.
        ASSERT_NE(menu, nullptr) << m.menu;
        EXPECT_EQ(entries(menu->actions()), m.expected) << m.menu;
    }

    // Shortcuts are read through the command map by command id, not through the menus.
    MainCommands& c = *form.commands();
    EXPECT_EQ(c.action(MainCommands::Command::SearchContact)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(c.action(MainCommands::Command::MarketingSelection)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_EQ(c.action(MainCommands::Command::Reminders)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    EXPECT_EQ(c.action(MainCommands::Command::SendMessage)->shortcut(), QKeySequence(Qt::Key_F9));
}

TEST(MainWindow, toolBarAndContextMenusMatchTheCommandMap)
{
    MainWindowFixture f;
    MainCommands& c = *f.window().commands();

    QStringList captions, hints;
    // Tool bar captions are taken raw, without entries(), so their spaces stay; tooltips are only
    // collected for non-separators, which is why twelve captions meet ten hints.
    for (QAction* action : c.toolBar()->actions()) {
        captions << (action->isSeparator() ? QStringLiteral("—") : action->text());
        if (!action->isSeparator())
            hints << action->toolTip();
    }
    // " Textbaustein " keeps its leading and trailing space; a trimmed caption fails the
    // comparison.
    EXPECT_EQ(captions, lines({"Kontakt", "Telefon", " Textbaustein ", "—", "Suche", "Marketing", "Geburtstag",
                               "Historie", "Zeitversand", "—", "FAX", "Kundencenter"}));
    EXPECT_EQ(hints, lines({"Eigene Kontakte erfassen", "Telefonnummer eingeben", "Textbaustein erfassen",
                            "Kontakt suchen", "Marketing selektion", "Geburtstag/Jahrestag", "Historie anzeigen",
                            "Versandzeitpunkt festlegen", "FAX", "Kundencenter"}));
    // Already disabled before start-up; commandStatesAreSetAtTheEndOfStartUp checks that it is
    // still disabled once start-up ends.
    EXPECT_FALSE(c.action(MainCommands::Command::NewOwnContactButton)->isEnabled());

    // Context menus are fetched by id from the command map and checked in the same marked form as
    // the main menu.
    EXPECT_EQ(entries(c.menu(MainCommands::Menu::RecipientList)->actions()),
              lines({"Telefonnummer eingeben", "!Telefonnummer löschen", "!Verteilerliste löschen", "—",
                     "!Verteilerliste speichern", "Verteilerliste laden", "—", "Historie anzeigen"}));
    EXPECT_EQ(entries(c.menu(MainCommands::Menu::Message)->actions()),
              lines({"Text aus Zwischenablage einfügen", "—", "!Textbaustein speichern", "Textbaustein einfügen",
                     "Platzhalter einfügen", "—", "!Nachricht löschen", "—", "!Nachricht versenden",
                     "!Nachricht versenden [Flash-SMS]"}));
    EXPECT_EQ(entries(c.menu(MainCommands::Menu::InsertPlaceholder)->actions()),
              lines({"[VORNAME]", "[NACHNAME]", "[ANREDE]", "[EXTM]"}));
    // The two separators around the own-contact entries are hidden, while the entries themselves
    // and the folder entries are shown.
    EXPECT_EQ(entries(c.menu(MainCommands::Menu::ContactTree)->actions()),
              lines({"Sortieren aufsteigend", "Sortieren absteigend", "—", "Kontakte synchronisieren", "—",
                     "Kontakt suchen", "+—", "Eigene Kontakte erfassen", "Eigene Kontakte bearbeiten",
                     "Eigene Kontakte löschen", "+—", "Ordner anlegen", "Ordner umbenennen", "Ordner löschen",
                     "Kontakte importieren...", "Kontakte exportieren..."}));
    EXPECT_EQ(entries(c.menu(MainCommands::Menu::FaxAttachments)->actions()), lines({"Anlage entfernen"}));
}

TEST(MainWindow, startUpAnnouncesItsStepsAndChecksTheSender)
{
    MainWindowFixture f;
    // The spy is attached before start() so every step emitted during start-up is recorded; each
    // emission carries a text and a percentage, joined below as "text@percent", for example "Lese
    // Historie...@80".
    QSignalSpy steps(&f.window(), &MainWindow::startupStep);
    MainWindow& form = f.start();

    QStringList seen;
    for (const QList<QVariant>& step : steps)
        seen << step.at(0).toString() + QLatin1Char('@') + step.at(1).toString();
    // The percentages rise from 5 to 90 in exactly this order, and every step text must match
    // character for character.
    EXPECT_EQ(seen, lines({"Initaliziere...@5", "Prüfe Datenbank...@20", "Lese Kontaktdaten...@30",
                           "Lese Textbausteine...@40", "Lese Verteilerlisten...@60", "Lese Historie...@80",
                           "starte Hintergrunddienste...@90"}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
    // With no sender number in the settings, the account panel names the gap.
    EXPECT_EQ(form.statusPanels().panel(StatusPanelId::Account).text, QStringLiteral("Kein Absender eingetragen"));
    EXPECT_FALSE(form.startedByApplication());
    // Without a command-line switch start-up waits not at all, unlike the "-MAPI" start further
    // down, which records 5000.
    EXPECT_EQ(f.waited, 0);
    EXPECT_EQ(form.appVersion(), QStringLiteral("0.0.0.0")) << "no program file, no version";
    EXPECT_TRUE(f.logText().isEmpty()) << "debug level 0 and no overrides log nothing";
    // Top-level widgets are searched by object name, so a leftover progress window fails the test
    // whether or not it is still visible.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* w) {
        return w->objectName() == u"startupProgressDialog";
    })) << "the progress window is gone after start-up";

    // checkSender() reads the setting again after each change: a number padded with spaces counts
    // as entered and clears the panel, while a value of spaces only counts as missing and brings
    // the message back.
    ASSERT_TRUE(f.settings.setValue(SettingsKeys::kSenderNr, QStringLiteral("  0171 ")));
    form.checkSender();
    EXPECT_TRUE(form.statusPanels().panel(StatusPanelId::Account).text.isEmpty());
    ASSERT_TRUE(f.settings.setValue(SettingsKeys::kSenderNr, QStringLiteral("   ")));
    form.checkSender();
    EXPECT_EQ(form.statusPanels().panel(StatusPanelId::Account).text, QStringLiteral("Kein Absender eingetragen"));
}

TEST(MainWindow, windowShowsBeforeTheContactsAreReadUnlessStartedMinimised)
{
    // Both cases run with a new fixture and the same checks, differing only in the "-minimized"
    // switch.
    for (bool minimised : {false, true}) {
        MainWindowFixture f;
        bool visibleWhileReading = false;
        bool progressTakesAllInput = false;
        // The handler samples the window state at the moment "Lese Kontaktdaten..." is announced
        // and ignores every other step.
        QObject::connect(&f.window(), &MainWindow::startupStep, [&](const QString& step, int) {
            if (step != u"Lese Kontaktdaten...")
                return;
            visibleWhileReading = f.window().isVisible();
            const QWidgetList windows = QApplication::topLevelWidgets();
            // The progress window must be visible and application modal in both cases, so input is
            // blocked during reading even while the main window is minimised.
            progressTakesAllInput = std::any_of(windows.begin(), windows.end(), [](QWidget* w) {
                return w->objectName() == u"startupProgressDialog" && w->isVisible()
                       && w->windowModality() == Qt::ApplicationModal;
            });
        });
        f.start(minimised ? QStringList {QStringLiteral("-minimized")} : QStringList {});
        // The main window is visible at that point only when started without "-minimized".
        EXPECT_EQ(visibleWhileReading, !minimised) << "minimised: " << minimised;
        EXPECT_TRUE(progressTakesAllInput) << "minimised: " << minimised;
    }
}

TEST(MainWindow, commandStatesAreSetAtTheEndOfStartUp)
{
    // Runs once with the own-contacts source switched off and once with it on, each in a new
    // fixture, and expects the same disabled states either way.
    for (bool ownContacts : {false, true}) {
        MainWindowFixture f;
        ASSERT_TRUE(f.settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), ownContacts));
        MainWindow& form = f.start();
        // An empty list and nothing selected in either view: nothing to
        // take, remove, clear or save.
        for (const char* name : {"addAllButton", "addButton", "removeButton", "removeAllButton"}) {
            // The recipient buttons are found by object name; a missing one stops the test through
            // the ASSERT.
            auto* button = form.findChild<QAbstractButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_FALSE(button->isEnabled()) << name << " own contacts " << ownContacts;
        }
        MainCommands& c = *form.commands();
        for (MainCommands::Command command :
             {MainCommands::Command::RemoveRecipient, MainCommands::Command::ClearRecipients,
              MainCommands::Command::EmptyRecipientList, MainCommands::Command::SaveList,
              MainCommands::Command::SaveListFromFileMenu, MainCommands::Command::NewOwnContactButton,
              MainCommands::Command::SendMessage})
            EXPECT_FALSE(c.action(command)->isEnabled()) << c.action(command)->objectName().toStdString();
        // The new-own-contact entry is hidden, not merely disabled, while no own-contacts folder
        // is selected.
        EXPECT_FALSE(c.action(MainCommands::Command::NewOwnContact)->isVisible()) << "no own-contacts folder selected";
    }
}

TEST(MainWindow, startUpLogsOverridesButNeverTheProxyPassword)
{
    MainWindowFixture f;
    // The overrides cover the database file, the debug level and the proxy; password_required=1 is
    // what makes the proxy-password command visible below.
    f.writeKonfig("[db]\nfile=/srv/daten/other.mdb\n[debug]\nlevel=2\n"
                  "[proxy]\nserver=proxy.local\nport=3128\nusername=bob\npassword=s3cr3t!\n"
                  "password_required=1\n");
    f.programFile = binaryDir() + QStringLiteral("/client/TavrinSMS");
    // Every command-line parameter is logged, so this one shows up as "Parameter: -foo".
    MainWindow& form = f.start({QStringLiteral("-foo")});

    const QString log = f.logText();
    for (const char* expected : {"Datenbank: /srv/daten/other.mdb", "Debuglevel: 2", "Parameter: -foo",
                                 "Proxy [proxy.local]:[3128]", "Proxy Benutzer [bob]", "Proxy Password gesetzt"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(expected))) << expected;
    // The log only states that a password is set; its text must appear nowhere in the log, while
    // the gateway client below still receives it in full.
    EXPECT_FALSE(log.contains(QStringLiteral("s3cr3t"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Version: ") + QStringLiteral(TAVRIN_PROJECT_VERSION)));
    EXPECT_EQ(form.appVersion(), QStringLiteral(TAVRIN_PROJECT_VERSION));
    EXPECT_TRUE(form.commands()->action(MainCommands::Command::ProxyPassword)->isVisible())
        << "the proxy needs a password";

    ASSERT_NE(form.gatewayClient(), nullptr) << "the gateway client exists after start-up";
    const GatewayOptions& gateway = form.gatewayClient()->options();
    EXPECT_EQ(gateway.proxy.server, QStringLiteral("proxy.local"));
    EXPECT_EQ(gateway.proxy.port, 3128);
    EXPECT_EQ(gateway.proxy.username, QStringLiteral("bob"));
    EXPECT_EQ(gateway.proxy.password, QStringLiteral("s3cr3t!"));
    // The gateway client downloads into the fixture's temporary directory.
    EXPECT_EQ(gateway.downloadDir, f.paths.tempDir());
    EXPECT_EQ(gateway.debugLevel, 2) << "konfig.ini's debug level reaches the gateway client";
}

TEST(MainWindow, proxyLinesAreWrittenWhateverTheDebugLevel)
{
    MainWindowFixture f;
    f.writeKonfig("[proxy]\nserver=10.0.0.1\n");
    f.start();
    const QString log = f.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Proxy [10.0.0.1]:[80]"))) << "port defaults to 80";
    // With neither a user name nor a password configured, neither line appears.
    EXPECT_FALSE(log.contains(QStringLiteral("Proxy Benutzer")));
    EXPECT_FALSE(log.contains(QStringLiteral("Proxy Password")));
}

TEST(MainWindow, unusableGatewayHostAndUnparsedKonfigValuesAreLogged)
{
    MainWindowFixture f;
    // The "; lokal" and "; Test" parts stay in each value, so the host value does not parse and is
    // logged with its text in brackets, and donotsend does not parse either and falls back to 0,
    // which is logged too.
    f.writeKonfig("[gateway]\nhost=127.0.0.1:8443 ; lokal\n[test]\ndonotsend=1 ; Test\n");
    MainWindow& form = f.start();
    EXPECT_TRUE(f.logText().contains(QStringLiteral("konfig.ini [test] donotsend=1 ; Test ist ungültig, es gilt 0")))
        << "values of konfig.ini that do not parse are logged";
    EXPECT_TRUE(f.logText().contains(
        QStringLiteral("Gateway-Host in konfig.ini ungültig: [127.0.0.1:8443 ; lokal] – es wird nichts gesendet")))
        << f.logText().toStdString();
    // The unusable host shows in the account panel; the client is still created, but its endpoints
    // are not usable, so nothing is sent.
    EXPECT_EQ(form.statusPanels().panel(StatusPanelId::Account).text, QStringLiteral("Gateway-Host ungültig"));
    ASSERT_NE(form.gatewayClient(), nullptr);
    EXPECT_FALSE(form.gatewayClient()->options().endpoints.usable());
}

TEST(MainWindow, testModePaintsTheWindowYellow)
{
    MainWindowFixture f;
    // donotsend=1 sets test mode: the central widget gets the window colour (255, 255, 0) and
    // fills its background, so the colour is actually painted.
    f.writeKonfig("[test]\ndonotsend=1\n");
    MainWindow& form = f.start();
    EXPECT_EQ(form.centralWidget()->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_TRUE(form.centralWidget()->autoFillBackground());

    // A second fixture without the setting shows that the colour is not yellow by default; both
    // fixtures exist at the same time.
    MainWindowFixture normal;
    MainWindow& other = normal.start();
    EXPECT_NE(other.centralWidget()->palette().color(QPalette::Window), QColor(255, 255, 0));
}

TEST(MainWindow, commandLineSwitchesDelayAndMinimise)
{
    MainWindowFixture f;
    // " -MAPI " is recognised despite its surrounding spaces; it marks the start as coming from
    // another application and makes the fixture record a wait of 5000.
    MainWindow& form = f.start({QStringLiteral(" -MAPI "), QStringLiteral("-minimized")});
    EXPECT_TRUE(form.startedByApplication());
    EXPECT_EQ(f.waited, 5000);
    EXPECT_TRUE(form.startsMinimized());
    // Either a minimised or a hidden window is accepted as a minimised start.
    EXPECT_TRUE(form.isMinimized() || form.isHidden());

    // A second program start brings it back to the front.
    form.activateFromSecondStart();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
}

TEST(MainWindow, shiftSkipsReadingTheContactSources)
{
    for (bool shift : {false, true}) {
        MainWindowFixture f;
        // Debug level 1 makes the reading of sources appear in the log, which is how the test
        // tells whether it ran; with shift held at start the "lese MDB" line must be missing.
        f.writeKonfig("[debug]\nlevel=1\n");
        ASSERT_TRUE(f.settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), true));
        f.shiftHeld = shift;
        f.start();
        EXPECT_EQ(f.logText().contains(QStringLiteral("lese MDB")), !shift) << "shift " << shift;
        // Only the own-contacts source is switched on, so the other source's reading line is
        // absent in both runs.
        EXPECT_FALSE(f.logText().contains(QStringLiteral("lese Outlook"))) << "Outlook is switched off";
    }
}

TEST(MainWindow, makerLinksOpenWithTheDesktop)
{
    MainWindowFixture f;
    MainCommands& c = *f.window().commands();
    // The four commands are triggered without start(); the fixture records each opened link in
    // order.
    c.action(MainCommands::Command::CustomerCentre)->trigger();
    c.action(MainCommands::Command::CustomerCentreButton)->trigger();
    c.action(MainCommands::Command::Homepage)->trigger();
    c.action(MainCommands::Command::SupportMail)->trigger();
    ASSERT_EQ(f.urls.opened.size(), 4);
    EXPECT_EQ(f.urls.opened[0], QUrl(QStringLiteral("https://www.tavrin.de/kundencenter/")));
    // The customer-centre menu entry and its tool bar button open the same link.
    EXPECT_EQ(f.urls.opened[1], f.urls.opened[0]);
    EXPECT_EQ(f.urls.opened[2], QUrl(QStringLiteral("https://www.tavrin.de/")));
    // The support link is checked part by part: the mailto scheme, the address as path and the
    // decoded subject query.
    EXPECT_EQ(f.urls.opened[3].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(f.urls.opened[3].path(), QStringLiteral("support@tavrin.de"));
    EXPECT_EQ(f.urls.opened[3].query(QUrl::FullyDecoded), QStringLiteral("subject=Support [Sendora]"));
    EXPECT_TRUE(f.prompts.errors.isEmpty());

    // Once the fixture reports that links fail, one more trigger yields exactly one error prompt.
    f.urls.succeed = false;
    c.action(MainCommands::Command::Homepage)->trigger();
    EXPECT_EQ(f.prompts.errors.size(), 1) << "a link that cannot be opened is reported";
}

TEST(MainWindow, infoDialogShowsTheVersion)
{
    MainWindowFixture f;
    f.programFile = binaryDir() + QStringLiteral("/client/TavrinSMS");
    MainWindow& form = f.start();
    QString shownVersion;
    // The info dialog runs modally, so trigger() below returns only once it is closed; the
    // zero-delay timer is queued first and fires inside the dialog's event loop, reads the version
    // label and closes the dialog. The ASSERT in the lambda only leaves the lambda.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("versionLabel")))
            shownVersion = label->text();
        dialog->close();
    });
    form.commands()->action(MainCommands::Command::About)->trigger();
    EXPECT_TRUE(shownVersion.contains(QStringLiteral(TAVRIN_PROJECT_VERSION))) << shownVersion.toStdString();
}

TEST(MainWindow, statusBarClicksAndActivation)
{
    MainWindowFixture f;
    MainWindow& form = f.start();
    QSignalSpy sendTime(&form, &MainWindow::sendTimeRequested);
    int dialogs = 0;
    // The runner takes the place of the send-time dialog, counts its runs and answers Rejected, as
    // if the user had cancelled.
    form.compose()->setSendTimeRunner([&](SendTimeDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    // Both clicks land at the vertical middle of the status bar at two x positions; one signal and
    // one dialog run are expected in all.
    const int y = form.statusBarWidget()->height() / 2;
    QTest::mouseClick(form.statusBarWidget(), Qt::LeftButton, {}, QPoint(300, y));
    QTest::mouseClick(form.statusBarWidget(), Qt::LeftButton, {}, QPoint(100, y));
    EXPECT_EQ(sendTime.count(), 1);
    EXPECT_EQ(dialogs, 1) << "the send-time panel opens the send-time dialog";

    form.setStatusText(StatusPanelId::SendState, QStringLiteral("1 SMS wurde versendet"));
    form.activateWindow();
    // Activating the window resets the send-state panel to "Sendestatus"; QTRY_COMPARE polls
    // because the activation reaches the window through the event loop.
    QApplication::setActiveWindow(&form);
    QTRY_COMPARE(form.statusPanels().panel(StatusPanelId::SendState).text, QStringLiteral("Sendestatus"));
}

TEST(MainWindow, quitCommandsCloseTheWindow)
{
    // Both actions are looked up by object name, each on its own started window.
    for (const char* command : {"quit", "quitAction"}) {
        MainWindowFixture f;
        MainWindow& form = f.start();
        QSignalSpy closed(&form, &MainWindow::closed);
        QAction* action = form.findChild<QAction*>(QLatin1String(command));
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
        // Each action closes the window, and the closed signal fires exactly once.
        EXPECT_EQ(closed.count(), 1) << command;
        EXPECT_FALSE(form.isVisible()) << command;
    }
}

TEST(MainWindow, startUpOpensTheDatabaseAndReportsAForeignFileWithoutTouchingIt)
{
    MainWindowFixture ok;
    // Start-up creates the default database file under the user data directory and opens it
    // without any error prompt.
    MainWindow& form = ok.start();
    EXPECT_TRUE(ok.prompts.errors.isEmpty());
    EXPECT_TRUE(form.database()->open());
    EXPECT_TRUE(QFileInfo::exists(ok.paths.userDataDir + QStringLiteral("/Tavrincom GmbH/Sendora/tavrinsms.mdb")));
    // The command opens the folder that holds the file as a local-file URL.
    form.commands()->action(MainCommands::Command::OpenDatabaseFolder)->trigger();
    ASSERT_EQ(ok.urls.opened.size(), 1);
    EXPECT_EQ(ok.urls.opened[0], QUrl::fromLocalFile(ok.paths.userDataDir + QStringLiteral("/Tavrincom GmbH/Sendora")));

    MainWindowFixture foreign;
    const QString path = foreign.dir.filePath(QStringLiteral("access.mdb"));
    // These bytes are written as the database file named in konfig.ini; start-up must refuse that
    // file and leave every byte as it was written.
    const QByteArray jet = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\x5a');
    ASSERT_TRUE(writeFile(path, jet));
    foreign.writeKonfig(QStringLiteral("[db]\nfile=%1\n").arg(path).toUtf8());
    MainWindow& other = foreign.start();
    // Exactly one error says why the database is unavailable, and the database stays closed.
    ASSERT_EQ(foreign.prompts.errors.size(), 1) << "the user learns why the database is missing";
    EXPECT_TRUE(foreign.prompts.errors[0].startsWith(QStringLiteral("Die Datenbank kann nicht verwendet werden")));
    EXPECT_FALSE(other.database()->open());
    EXPECT_EQ(readFile(path), jet) << "a foreign file is never changed";
}

TEST(MainWindow, aServerDatabaseAsksForItsPasswordOnceWhenToldToStoreIt)
{
    // Needs a private PostgreSQL server and skips with the reported problem when none is running.
    PrivatePostgres server;
    if (!server.isRunning())
        GTEST_SKIP() << "kein PostgreSQL-Server: " << server.problem().toStdString();
    const DatabaseServer shared = server.createDatabase();
    MainWindowFixture office;
    // konfig.ini names server, port, database and user but no password, so start-up has to ask for
    // one.
    office.writeKonfig(QStringLiteral("[db]\ndriver=postgres\nhost=127.0.0.1\nport=%1\nname=%2\nuser=%3\n"
                                      "sslmode=disable\n")
                           .arg(shared.port)
                           .arg(shared.name, shared.user)
                           .toUtf8());

    // Cancelled: the server refuses the login and the user learns it.
    MainWindow& refused = office.start();
    // With no answer prepared, the password question goes unanswered and the login fails; the
    // prompt offered a single checkbox for storing the password and named the database.
    ASSERT_EQ(office.prompts.secretCheckBoxes, QStringList {QStringLiteral("Kennwort speichern")});
    EXPECT_TRUE(office.prompts.questions.constLast().contains(shared.name));
    ASSERT_EQ(office.prompts.errors.size(), 1);
    EXPECT_TRUE(office.prompts.errors[0].startsWith(QStringLiteral("Die Datenbank kann nicht verwendet werden")));
    EXPECT_FALSE(refused.database()->open());

    // Typed and stored: the next start asks nothing.
    office.prompts.errors.clear();
    // The prepared answer carries the password and a ticked store box; restart() starts the window
    // again on the same settings and konfig.ini.
    office.prompts.secretAnswer = UserPrompts::Secret {shared.password, true};
    MainWindow& typed = office.restart();
    EXPECT_TRUE(office.prompts.errors.isEmpty()) << office.prompts.errors.join(u'\n').toStdString();
    EXPECT_TRUE(typed.database()->open());
    // The password is kept in the settings, but its text must not appear in the user settings file
    // itself.
    EXPECT_EQ(office.settings.value(SettingsKeys::kDbPassword), shared.password);
    EXPECT_FALSE(readFile(office.paths.userSettingsPath()).contains(shared.password.toUtf8()));

    // With the answer and the recorded checkboxes cleared, the next restart must open the database
    // without offering the checkbox at all.
    office.prompts.secretAnswer.reset();
    office.prompts.secretCheckBoxes.clear();
    MainWindow& stored = office.restart();
    EXPECT_TRUE(office.prompts.secretCheckBoxes.isEmpty()) << "a stored password is not asked for";
    EXPECT_TRUE(stored.database()->open());

    // "Datenbank" names the server instead of opening a folder.
    stored.commands()->action(MainCommands::Command::OpenDatabaseFolder)->trigger();
    // For a server database the command opens no link and shows an information naming host, port,
    // database and user, ending with the connection state.
    EXPECT_TRUE(office.urls.opened.isEmpty());
    ASSERT_FALSE(office.prompts.informations.isEmpty());
    EXPECT_EQ(office.prompts.informations.constLast(),
              QStringLiteral(
                  "Die Datenbank liegt auf einem Server.\n\nServer: 127.0.0.1:%1\nDatenbank: %2\nBenutzer: tavrin"
                  "\n\nDie Verbindung besteht.")
                  .arg(shared.port)
                  .arg(shared.name));
    // The password must not appear anywhere in the log.
    EXPECT_FALSE(office.logText().contains(shared.password));
}

TEST(MainWindow, aServerDownAtTheStartIsNamedAndItsDataIsReadOnceItIsBack)
{
    PrivatePostgres server;
    if (!server.isRunning())
        GTEST_SKIP() << "kein PostgreSQL-Server: " << server.problem().toStdString();
    const DatabaseServer shared = server.createDatabase();
    MainWindowFixture office;
    {
        // What the other workstations stored before.
        Database database(office.paths, {}, office.prompts);
        ASSERT_TRUE(database.initializeServer(shared) && database.open());
        const std::optional<qint32> folder = FolderStore(database.connection()).insert(u"Kunden"_s);
        ASSERT_TRUE(folder);
        OwnContactRecord contact;
        contact.lastName = contact.fileAs = u"Adler"_s;
        contact.mobile = u"0171 1"_s;
        contact.folderId = *folder;
        ASSERT_TRUE(OwnContactStore(database.connection()).insert(contact));
        ASSERT_TRUE(database.connection().execNative(
            u"INSERT INTO textbaustein (bezeichnung, nachricht) VALUES ('Gruß', 'Hallo')"_s));
    }
    // The password is stored beforehand so that no password question adds to the prompts counted
    // below.
    office.settings.setValue(SettingsKeys::kDbPassword, shared.password);
    office.writeKonfig(QStringLiteral("[db]\ndriver=postgres\nhost=127.0.0.1\nport=%1\nname=%2\nuser=%3\n"
                                      "sslmode=disable\n")
                           .arg(shared.port)
                           .arg(shared.name, shared.user)
                           .toUtf8());
    // The server is stopped before start(), so start-up meets a refused connection.
    ASSERT_TRUE(server.stop());

    MainWindow& form = office.start();
    // Exactly one error names host and port and says the data will be read once the server is
    // reachable; until then the own-contacts root is absent and the text-block menu is disabled.
    ASSERT_EQ(office.prompts.errors.size(), 1);
    EXPECT_TRUE(office.prompts.errors[0].contains(
        u"Der Datenbankserver 127.0.0.1:%1 nimmt keine Verbindungen an."_s.arg(shared.port)))
        << office.prompts.errors[0].toStdString();
    EXPECT_TRUE(office.prompts.errors[0].contains(u"Sobald der Server wieder erreichbar ist"_s));
    EXPECT_EQ(form.contactTree().topLevelRoot(ContactSource::OwnContacts), nullptr);
    QMenu* insertBlock = form.commands()->menu(MainCommands::Menu::InsertTextBlock);
    EXPECT_FALSE(insertBlock->menuAction()->isEnabled());

    // Still down: asked again, named again, the window goes on.
    form.commands()->action(MainCommands::Command::OpenDatabaseFolder)->trigger();
    // While the server is still down, the command shows an information ending with a question
    // about the service and its port.
    ASSERT_FALSE(office.prompts.informations.isEmpty());
    EXPECT_TRUE(office.prompts.informations.constLast().endsWith(u"Läuft der Datenbankdienst, und stimmt der Port?"_s));

    // Back: the next use finds it, and what start-up missed is read.
    ASSERT_TRUE(server.start());
    // With the server back, the same command connects; the data start-up missed is read
    // afterwards, so qWaitFor polls up to 5000 for the own-contacts root to appear.
    form.commands()->action(MainCommands::Command::OpenDatabaseFolder)->trigger();
    EXPECT_TRUE(office.prompts.informations.constLast().endsWith(u"Die Verbindung besteht."_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.contactTree().topLevelRoot(ContactSource::OwnContacts); }, 5000));
    const ContactNode* root = form.contactTree().topLevelRoot(ContactSource::OwnContacts);
    // The seeded folder with its one contact and the single text block arrive, and no second error
    // was shown.
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children.at(0)->entry->folderName(), u"Kunden"_s);
    EXPECT_EQ(root->children.at(0)->children.size(), 1u);
    EXPECT_TRUE(insertBlock->menuAction()->isEnabled());
    ASSERT_EQ(insertBlock->actions().size(), 1);
    EXPECT_TRUE(insertBlock->actions().at(0)->text().contains(u"Gruß"_s));
    EXPECT_EQ(office.prompts.errors.size(), 1) << office.prompts.errors.join(u'\n').toStdString();

    // Gone again during the session, and back: the synchronisation that
    // finds it reads the tree once, without a second read getting in.
    ASSERT_TRUE(server.stop());
    // The command reports the server as down again, yet the tree already read is kept.
    form.commands()->action(MainCommands::Command::OpenDatabaseFolder)->trigger();
    EXPECT_TRUE(office.prompts.informations.constLast().endsWith(u"Läuft der Datenbankdienst, und stimmt der Port?"_s));
    EXPECT_NE(form.contactTree().topLevelRoot(ContactSource::OwnContacts), nullptr) << "what was read stays";
    // Once the server is back, synchronising with the root selected reads the tree; after the 600
    // wait, exactly one folder and still one error show it was read once.
    ASSERT_TRUE(server.start());
    ContactTreeModel& tree = form.contactTree();
    form.addressBook()->contactTreeView()->setCurrentIndex(
        tree.modelIndex(tree.topLevelRoot(ContactSource::OwnContacts)));
    form.commands()->action(MainCommands::Command::SynchronizeContacts)->trigger();
    QTest::qWait(600);
    EXPECT_EQ(office.prompts.errors.size(), 1) << office.prompts.errors.join(u'\n').toStdString();
    ASSERT_NE(tree.topLevelRoot(ContactSource::OwnContacts), nullptr);
    EXPECT_EQ(tree.topLevelRoot(ContactSource::OwnContacts)->children.size(), 1u);
}

TEST(MainWindow, ownContactCommandsChangeTheDatabaseAndRebuildTheTree)
{
    // The own-contacts source is switched on so start-up reads its root, labelled "eigene
    // Kontaktdaten".
    MainWindowFixture f;
    ASSERT_TRUE(f.settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), true));
    MainWindow& form = f.start();
    ContactTreeModel& tree = form.contactTree();
    const ContactNode* root = tree.topLevelRoot(ContactSource::OwnContacts);
    ASSERT_NE(root, nullptr) << "the own contacts are read at start-up";
    EXPECT_EQ(tree.modelIndex(root).data().toString(), QStringLiteral("eigene Kontaktdaten"));

    // The dialogs answer as a user would: a new folder, then a contact in it.
    form.ownContacts()->setDialogRunner({
        // The contact runner answers the dialog by inserting a contact into the requested folder;
        // it returns true only if the database is open and the insert succeeds.
        [&form](const ContactDialogRequest& request) {
            OwnContactRecord contact;
            contact.folderId = request.folderId;
            contact.fileAs = QStringLiteral("Muster, Max");
            contact.mobile = QStringLiteral("0171");
            return form.database()->open() && OwnContactStore(form.database()->connection()).insert(contact);
        },
        [&form](const FolderDialogRequest&) {
            return form.database()->open()
                   && FolderStore(form.database()->connection()).insert(QStringLiteral("Kunden"));
        },
    });
    ContactTreeView* view = form.addressBook()->contactTreeView();
    view->setCurrentIndex(tree.modelIndex(tree.topLevelRoot(ContactSource::OwnContacts)));
    // NewFolder with the root selected runs the folder runner; the root is fetched again
    // afterwards, as the command rebuilds the tree.
    form.commands()->action(MainCommands::Command::NewFolder)->trigger();
    root = tree.topLevelRoot(ContactSource::OwnContacts);
    ASSERT_EQ(root->children.size(), 1u);
    const ContactNode* folder = root->children.front().get();
    EXPECT_EQ(tree.modelIndex(folder).data().toString(), QStringLiteral("Kunden"));

    view->setCurrentIndex(tree.modelIndex(folder));
    form.commands()->action(MainCommands::Command::NewContactInTree)->trigger();
    folder = tree.topLevelRoot(ContactSource::OwnContacts)->children.front().get();
    // The folder label counts its entries, so one contact gives "Kunden (1 Einträge)".
    EXPECT_EQ(tree.modelIndex(folder).data().toString(), QStringLiteral("Kunden (1 Einträge)"));
    EXPECT_TRUE(f.prompts.errors.isEmpty()) << f.prompts.errors.join(QLatin1Char('\n')).toStdString();

    // Deleting the folder asks first and takes its contacts with it.
    view->setCurrentIndex(tree.modelIndex(folder));
    // A refused confirmation keeps the folder, an accepted one deletes it together with its
    // contact; each trigger asks one question, two in all.
    f.prompts.confirmAnswer = false;
    form.commands()->action(MainCommands::Command::DeleteFolder)->trigger();
    EXPECT_EQ(tree.topLevelRoot(ContactSource::OwnContacts)->children.size(), 1u);
    f.prompts.confirmAnswer = true;
    form.commands()->action(MainCommands::Command::DeleteFolder)->trigger();
    EXPECT_TRUE(tree.topLevelRoot(ContactSource::OwnContacts)->children.empty());
    EXPECT_EQ(f.prompts.questions.size(), 2);
}

TEST(MainWindow, recipientsFollowTheirOwnContactThroughARebuild)
{
    MainWindowFixture f;
    ASSERT_TRUE(f.settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), true));
    MainWindow& form = f.start();
    int folderRuns = 0;
    form.ownContacts()->setDialogRunner({
        // This contact runner sets no folder id, and the new contact is then found as the root's
        // first child.
        [&form](const ContactDialogRequest&) {
            OwnContactRecord contact;
            contact.fileAs = QStringLiteral("Muster, Max");
            contact.mobile = QStringLiteral("0171");
            return form.database()->open() && OwnContactStore(form.database()->connection()).insert(contact);
        },
        [&folderRuns](const FolderDialogRequest&) {
            ++folderRuns;
            return true; // nothing changed, but the subtree is read again
        },
    });
    ContactTreeModel& tree = form.contactTree();
    ContactTreeView* view = form.addressBook()->contactTreeView();
    view->setCurrentIndex(tree.modelIndex(tree.topLevelRoot(ContactSource::OwnContacts)));
    form.commands()->action(MainCommands::Command::NewOwnContact)->trigger();
    const ContactNode* contact = tree.topLevelRoot(ContactSource::OwnContacts)->children.front().get();
    view->setCurrentIndex(tree.modelIndex(contact));
    // addSelectedContacts takes the selected contact into the recipient list.
    form.addressBook()->addSelectedContacts();
    ASSERT_EQ(form.recipientList().count(), 1);

    view->setCurrentIndex(tree.modelIndex(tree.topLevelRoot(ContactSource::OwnContacts)));
    form.commands()->action(MainCommands::Command::NewFolder)->trigger();
    ASSERT_EQ(folderRuns, 1);
    // After the rebuild the recipient list must hold the new entry object, and the contact must
    // count as a recipient.
    contact = tree.topLevelRoot(ContactSource::OwnContacts)->children.front().get();
    EXPECT_EQ(form.recipientList().entryAt(0), contact->entry) << "the recipient is the new entry";
    EXPECT_TRUE(form.recipientList().isRecipient(*contact->entry));
    view->setCurrentIndex(tree.modelIndex(contact));
    // Taking the rebuilt contact again leaves the count at 1.
    form.addressBook()->addSelectedContacts();
    EXPECT_EQ(form.recipientList().count(), 1) << "the contact cannot be taken twice";
}

TEST(MainWindow, recipientsWhoseOwnContactIsGoneOrHasNoNumberLeaveTheList)
{
    MainWindowFixture f;
    ASSERT_TRUE(f.settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), true));
    MainWindow& form = f.start();
    ASSERT_TRUE(form.database()->open());
    OwnContactStore contacts(form.database()->connection());
    // Inserts a contact with mobile "0171" into the given folder; Anton, Berta and Caesar get
    // folder id 0 and stay when "Kunden" is deleted below.
    const auto add = [&](const QString& fileAs, qint32 folder) {
        OwnContactRecord contact;
        contact.fileAs = fileAs;
        contact.lastName = fileAs;
        contact.mobile = QStringLiteral("0171");
        contact.folderId = folder;
        EXPECT_TRUE(contacts.insert(contact)) << contacts.lastError().toStdString();
    };
    const std::optional<qint32> kunden = FolderStore(form.database()->connection()).insert(QStringLiteral("Kunden"));
    ASSERT_TRUE(kunden);
    for (const char* name : {"Anton", "Berta", "Caesar"})
        add(QString::fromUtf8(name), 0);
    for (const char* name : {"Dora", "Emil"})
        add(QString::fromUtf8(name), *kunden);
    // synchronize() brings the inserts made straight in the database into the tree.
    form.ownContacts()->synchronize();

    ContactTreeModel& tree = form.contactTree();
    ContactTreeView* view = form.addressBook()->contactTreeView();
    // Finds a contact's node by its fileAs among all contacts below the root; nullptr when none
    // matches, which select() then asserts against.
    const auto nodeOf = [&](const QString& fileAs) -> const ContactNode* {
        for (const ContactEntryPtr& entry : tree.contactsBelow(tree.topLevelRoot(ContactSource::OwnContacts)))
            if (entry->fileAs() == fileAs)
                return tree.nodeOfEntry(entry.get());
        return nullptr;
    };
    const auto folderNode = [&] { return tree.topLevelRoot(ContactSource::OwnContacts)->children.front().get(); };
    const auto select = [&](const ContactNode* node) {
        ASSERT_NE(node, nullptr);
        // ClearAndSelect with Rows replaces the selection with that single row, so each command
        // acts on exactly one node.
        view->selectionModel()->select(tree.modelIndex(node),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    // Taking the root takes every contact below it: the folder's contacts first, then the rest,
    // giving Dora, Emil, Anton, Berta, Caesar.
    select(tree.topLevelRoot(ContactSource::OwnContacts));
    form.addressBook()->addSelectedContacts();
    // The typed number has no own contact, so none of the changes below can remove it.
    form.recipientList().addTypedNumber(QStringLiteral("Hand"), QStringLiteral("0179"));
    const auto names = [&] {
        QStringList result;
        for (const ContactEntryPtr& entry : form.recipientList().entries())
            result << entry->fileAs().toString();
        return result;
    };
    ASSERT_EQ(names(), lines({"Dora", "Emil", "Anton", "Berta", "Caesar", "Hand"}));

    // The address dialog clears the mobile number of the contact it edits.
    form.ownContacts()->setDialogRunner({
        // The edit runner loads the contact by id, clears its mobile number and saves it; an
        // unknown id returns false.
        [&](const ContactDialogRequest& request) {
            std::optional<OwnContactRecord> contact = contacts.byId(request.contactId);
            if (!contact)
                return false;
            contact->mobile.clear();
            return contacts.update(*contact);
        },
        [](const FolderDialogRequest&) { return false; },
    });
    // Each step makes one change, then lists the recipients that must remain and the status text
    // that must follow; deleting the folder removes Dora and Emil, hence "2 Empfänger wurden".
    const struct
    {
        const char* what;
        std::function<void()> change;
        QStringList remaining;
        const char* status;
    } steps[] = {
        {"mobile number cleared",
         [&] {
             select(nodeOf(QStringLiteral("Anton")));
             form.commands()->action(MainCommands::Command::EditOwnContact)->trigger();
         },
         lines({"Dora", "Emil", "Berta", "Caesar", "Hand"}), "1 Empfänger wurde aus der Verteilerliste entfernt"},
        {"contact deleted",
         [&] {
             select(nodeOf(QStringLiteral("Berta")));
             form.commands()->action(MainCommands::Command::DeleteOwnContact)->trigger();
         },
         lines({"Dora", "Emil", "Caesar", "Hand"}), "1 Empfänger wurde aus der Verteilerliste entfernt"},
        {"folder deleted",
         [&] {
             select(folderNode());
             form.commands()->action(MainCommands::Command::DeleteFolder)->trigger();
         },
         lines({"Caesar", "Hand"}), "2 Empfänger wurden aus der Verteilerliste entfernt"},
    };
    // Steps run in order on the same list, so each expected list builds on the previous one;
    // Caesar and Hand survive all three.
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(names(), step.remaining) << step.what;
        EXPECT_EQ(form.statusPanels().panel(StatusPanelId::SendState).text, QString::fromUtf8(step.status))
            << step.what;
        // For every contact still in the tree, being a recipient must match being in the expected
        // list; Anton stays in the tree without a number but is no longer a recipient.
        for (const ContactEntryPtr& entry : tree.contactsBelow(tree.topLevelRoot(ContactSource::OwnContacts)))
            EXPECT_EQ(form.recipientList().isRecipient(*entry), step.remaining.contains(entry->fileAs()))
                << step.what << " " << entry->fileAs().toString().toStdString();
    }
    // Caesar's entry was rebuilt by the steps, and the list's first recipient must be that new
    // entry.
    EXPECT_EQ(form.recipientList().entryAt(0), nodeOf(QStringLiteral("Caesar"))->entry)
        << "the remaining contact follows its new entry";
}

TEST(MainWindow, windowTitleIsExactlyTheCaption)
{
    // setUpApplication is applied to the running QApplication before the window is built, as both
    // checks below read application-wide state.
    setUpApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    MainWindowFixture f;
    // The title must match exactly, leading space included.
    EXPECT_EQ(f.window().windowTitle(), QStringLiteral(" Tavrin GmbH - Sendora - SMS und Fax für Ihr Geschäft"));
    // The desktop shows a window's title followed by the application's
    // display name whenever the program sets one of its own; without one
    // the display name is merely the application name.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Sendora"));
    // Setting the application name changes the display name as well, which shows that no display
    // name was set of its own.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"))
        << "a display name of our own would be appended to every window title";
}

TEST(MainWindow, toolBarAndMenuEntriesShowThemeIconsBesideTheirCaptions)
{
    setUpApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    MainWindowFixture f;
    MainWindow& form = f.window();
    MainCommands& c = *form.commands();
    // Text under the icon keeps the captions next to the icons.
    EXPECT_EQ(c.toolBar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << "captions stay";
    QList<QAction*> actions = c.toolBar()->actions();
    // Each menu bar action is expected to carry a menu; its entries join the tool bar actions for
    // the check.
    for (QAction* top : form.menuBar()->actions())
        actions << top->menu()->actions();
    // std::as_const keeps the range-for from detaching the list.
    for (QAction* action : std::as_const(actions)) {
        if (action->isSeparator())
            continue;
        // Every non-separator needs an icon with at least one available size, so an icon that
        // exists but offers no sizes fails as well.
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        EXPECT_FALSE(action->icon().availableSizes().isEmpty()) << action->text().toStdString();
    }
}
