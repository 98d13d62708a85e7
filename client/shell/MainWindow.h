#pragma once

#include "base/AppPaths.h"
#include "base/KonfigIni.h"
#include "contacts/ComposeMode.h"
#include "notify/StatusPanels.h"
#include "settings/MakerLinks.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class AddressBookController;
class QGroupBox;
struct AddressBookWidgets;
struct ComposeWidgets;
class OwnContactsController;
class ContactSearchController;
class ContactTransferController;
class OptionsController;
class ExternalContactsController;
class ProxyPasswordController;
class ReminderController;
class Clock;
class ComposeController;
class ContactTreeModel;
class DialogCloser;
class DistributionListController;
class GatewayClient;
class HistoryController;
class LogWriter;
class MainCommands;
class RecipientListModel;
class SendJobController;
class SendProgressPanel;
class Settings;
class StatusBarWidget;
class Database;
class StartupProgressDialog;
class TextBlocksController;
class TrayController;
class UpdateController;
class WindowLock;
class UrlOpener;
class UserPrompts;

// What the main window works with, built once in main() (or by a test).
struct MainWindowContext
{
    AppPaths paths;
    const Clock& clock;
    LogWriter& log;
    Settings& settings;
    UserPrompts& prompts;
    UrlOpener& urls;
    MakerLinks links;
};

// What the start-up sequence asks of the platform.
struct StartupEnvironment
{
    QStringList arguments;            // the program first, as Qt gives them
    QString programFile;              // the executable, for its version
    std::function<void(int ms)> wait; // the delay of the "-mapi" start
    std::function<bool()> shiftHeld;  // Shift skips reading the contacts
};

// The main window: it assembles the parts of the program and runs the
// start-up sequence; the work of each command lives in the part it belongs to.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(MainWindowContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: configuration, database, contacts, lists,
    // gateway client; shows the window at its end.
    void runStartup(const StartupEnvironment& environment);

    void setStatusText(StatusPanelId panel, const QString& text);
    const StatusPanels& statusPanels() const { return m_statusPanels; }

    // What start-up found out.
    bool startedByApplication() const { return m_startedByApplication; }
    bool startsMinimized() const { return m_startsMinimized; }
    const QString& appVersion() const { return m_appVersion; }
    ComposeMode composeMode() const;
    const KonfigIni& konfig() const { return m_konfig; }

    // The database file and its connections, from start-up step 6 on.
    Database* database() const { return m_database.get(); }

    // The one gateway client of the program run, from the end of start-up on.
    GatewayClient* gatewayClient() const { return m_gatewayClient.get(); }

    MainCommands* commands() const { return m_commands; }
    // The address book (contact tree and recipient list) with its views.
    AddressBookController* addressBook() const { return m_addressBook; }
    OwnContactsController* ownContacts() const { return m_ownContacts; }
    // The message being written, its mode and the send commands.
    ComposeController* compose() const { return m_compose; }
    // The recipient history with its menus.
    HistoryController* history() const { return m_history; }
    // The proxy password prompt.
    ProxyPasswordController* proxyPassword() const { return m_proxyPassword; }
    // The saved distribution lists with their menus, from start-up step 6 on.
    DistributionListController* distributionLists() const { return m_distributionLists; }
    ContactTreeModel& contactTree();
    RecipientListModel& recipientList();
    StatusBarWidget* statusBarWidget() const { return m_statbar; }
    TrayController* tray() const { return m_tray; }
    SendJobController* sendJob() const { return m_sendJob; }
    SendProgressPanel* sendProgress() const { return m_sendProgress; }
    // The text blocks with their menus and dialog.
    TextBlocksController* textBlocks() const { return m_textBlocks; }
    // The options dialog.
    OptionsController* options() const { return m_options; }
    ContactSearchController* contactSearch() const { return m_contactSearch; }
    // The update query, the update panel and the hand-over to the updater.
    UpdateController* updates() const { return m_updates; }
    // Import and export of the own contacts, from start-up step 6 on.
    ContactTransferController* contactTransfer() const { return m_contactTransfer; }
    // The birthday reminders and their notice.
    ReminderController* reminders() const { return m_reminders; }

public slots:
    void checkSender();
    // The stored message length, flash and history switches: at start-up
    // and after the options are changed.
    void applyStoredSettings();
    // A second program start asked this instance to come to the front.
    void activateFromSecondStart();
    void restoreToFront();
    void openDatabaseFolder();
    // SIGTERM, SIGHUP or SIGINT: closes as "Beenden" does, without asking.
    void closeForTermination();

signals:
    // The window was closed: the program ends.
    void closed();
    // A click on the send-time panel of the status bar.
    void sendTimeRequested();
    // A start-up step as the progress window shows it.
    void startupStep(const QString& step, int percent);
    // The updater was started and takes over: the program must end now.
    void updaterStarted();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    AddressBookWidgets buildAddressBook(QWidget* central);
    ComposeWidgets buildComposeArea(QWidget* central, QGroupBox* contactsGroup);
    void arrangeClientArea(QWidget* central, const AddressBookWidgets& addressBook, const ComposeWidgets& compose);
    void buildStatusBar();
    void prepareAtStartup(StartupProgressDialog& progress, const StartupEnvironment& environment);
    void showBeforeTheContacts(StartupProgressDialog& progress);
    void readListsAtStartup(StartupProgressDialog& progress);
    void finishStartup(StartupProgressDialog& progress);
    void connectCommands();
    void buildSendJob();
    void buildOptions();
    void buildUpdates();
    // The stored size and place, or the default ones.
    void placeWindow();
    void announce(StartupProgressDialog& progress, const QString& step, int percent);
    void readConfiguration();
    void initDatabase();
    // The stored login to a configured database server, or one asked for now.
    QString databasePassword();
    void connectExternalContacts();
    void reportDatabaseFailure();
    void databaseAvailabilityChanged(bool available);
    // After the database could not be used: reads what is missing since.
    void readWhatTheDatabaseMissed();
    void readCommandLine(const QStringList& arguments);
    void readContactSources(StartupProgressDialog& progress, const StartupEnvironment& environment);
    void startBackgroundServices();
    bool debug() const { return m_konfig.debugLevel > 0; }

    MainWindowContext& m_context;
    KonfigIni m_konfig;
    StatusPanels m_statusPanels;
    bool m_startedByApplication = false;
    bool m_startsMinimized = false;
    QString m_appVersion;

    std::unique_ptr<Database> m_database;
    bool m_databaseOk = false;
    std::unique_ptr<GatewayClient> m_gatewayClient;
    MainCommands* m_commands = nullptr;
    DialogCloser* m_dialogCloser = nullptr;
    StatusBarWidget* m_statbar = nullptr;
    TrayController* m_tray = nullptr;

    QGroupBox* m_recipientsGroup = nullptr;
    AddressBookController* m_addressBook = nullptr;
    OwnContactsController* m_ownContacts = nullptr;
    DistributionListController* m_distributionLists = nullptr;
    HistoryController* m_history = nullptr;
    ProxyPasswordController* m_proxyPassword = nullptr;

    ComposeController* m_compose = nullptr;
    SendProgressPanel* m_sendProgress = nullptr;
    SendJobController* m_sendJob = nullptr;
    TextBlocksController* m_textBlocks = nullptr;
    OptionsController* m_options = nullptr;
    ContactSearchController* m_contactSearch = nullptr;
    ReminderController* m_reminders = nullptr;
    ContactTransferController* m_contactTransfer = nullptr;
    UpdateController* m_updates = nullptr;
    std::unique_ptr<WindowLock> m_windowLock;
    QString m_programFile;
    ExternalContactsController* m_externalContacts = nullptr;
};
