#pragma once

#include "shell/AppPaths.h"
#include "shell/KonfigIni.h"
#include "shell/MakerLinks.h"
#include "shell/ShowType.h"
#include "notify/StatusPanels.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class AddressBookController;
class OwnContactsController;
class Clock;
class ContactTreeModel;
class GatewayClient;
class LogWriter;
class MainCommands;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class RecipientList;
class RegistryRW;
class StatusBarWidget;
class TavrinDatabase;
class TDM1;
class TPROGRESSForm;
class TrayController;
class UrlOpener;
class UserPrompts;

// What the main window works with, built once in main() (or by a test).
struct TSMSFormContext
{
    AppPaths paths;
    const Clock& clock;
    LogWriter& log;
    RegistryRW& settings;
    UserPrompts& prompts;
    UrlOpener& urls;
    MakerLinks links;
    TDM1& dm;
};

// What the start-up sequence asks of the platform.
struct StartupEnvironment
{
    QStringList arguments;                // the program first, as Qt gives them
    QString programFile;                  // the executable, for its version
    std::function<void(int ms)> wait;     // the delay of the "-mapi" start
    std::function<bool()> shiftHeld;      // Shift skips reading the contacts
};

// The main window: it assembles the parts of the program and runs the
// start-up sequence; the work of each command lives in the part it belongs to.
class TSMSForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TSMSForm(TSMSFormContext& context, QWidget* parent = nullptr);
    ~TSMSForm() override;

    // The start-up sequence: configuration, database, contacts, lists,
    // gateway client; shows the window at its end.
    void FormCreate(const StartupEnvironment& environment);

    void statbar_textChange(const QString& text, int index);
    void statbar_colorChange(const PanelColor& color, int index);
    const StatusPanels& statusPanels() const { return m_statusPanels; }

    // Start-up fields
    int fromapplication = 0;
    Qt::WindowState StartFormState = Qt::WindowNoState;
    QString Appversion;
    ShowType m_showType = stSMS;
    const KonfigIni& konfig() const { return m_konfig; }

    // The database file and its connections, from start-up step 6 on.
    TavrinDatabase* database() const { return m_database.get(); }
    bool ADOopen();

    // The one gateway client of the program run, from the end of start-up on.
    GatewayClient* gatewayClient() const { return m_gatewayClient.get(); }

    MainCommands* commands() const { return m_commands; }
    // The address book (contact tree and recipient list) with its views.
    AddressBookController* addressBook() const { return m_addressBook; }
    OwnContactsController* ownContacts() const { return m_ownContacts; }
    ContactTreeModel& contactTree();
    RecipientList& recipientList();
    StatusBarWidget* statbar() const { return m_statbar; }
    TrayController* tray() const { return m_tray; }

public slots:
    void absendercheck();
    // A second program start asked this instance to come to the front.
    void ApplicationEvents1Message();
    void TrayIconClick();
    void Beenden1Click();
    void MI_exitClick();
    void MI_infoClick();
    void MI_kundencenterClick();
    void MI_homepageClick();
    void EMailClick();
    void MI_DatenbankClick();

signals:
    // The window was closed: the program ends.
    void formClosed();
    // A click on the send-time panel of the status bar.
    void sendTimeRequested();
    // A start-up step as the progress window shows it.
    void startupStep(const QString& step, int percent);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void connectCommands();
    void announce(TPROGRESSForm& progress, const QString& step, int percent);
    void readConfiguration();
    void initDatabase();
    void reportDatabaseFailure();
    void readCommandLine(const QStringList& arguments);
    void readContactSources(TPROGRESSForm& progress, const StartupEnvironment& environment);
    void startBackgroundServices();
    void restoreToFront();
    void openLink(const QUrl& url);
    bool debug() const { return m_konfig.ini_debuglevel > 0; }

    TSMSFormContext& m_context;
    KonfigIni m_konfig;
    StatusPanels m_statusPanels;
    bool m_historyOK = false;

    std::unique_ptr<TavrinDatabase> m_database;
    bool m_databaseOk = false;
    std::unique_ptr<GatewayClient> m_gatewayClient;
    MainCommands* m_commands = nullptr;
    StatusBarWidget* m_statbar = nullptr;
    TrayController* m_tray = nullptr;

    AddressBookController* m_addressBook = nullptr;
    OwnContactsController* m_ownContacts = nullptr;

    QGroupBox* grp_kontakte = nullptr;
    QGroupBox* grp_verteiler = nullptr;
    QToolButton* sbtncon_all = nullptr;
    QToolButton* sbtncon = nullptr;
    QToolButton* sbtnvert = nullptr;
    QToolButton* sbtnvert_all = nullptr;
    QGroupBox* grp_msg = nullptr;
    QPlainTextEdit* memo_msg = nullptr;
    QPushButton* sbtn_Send = nullptr;
    QWidget* pnl_update = nullptr;
};
