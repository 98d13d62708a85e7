/*
 * Builds the main window and runs its start-up. The constructor lays out the widgets, creates the
 * command set and the tray, and connects their signals. FormCreate then reads the configuration,
 * opens the database, parses the command line, reads the contact sources and creates the gateway
 * client, in that order. It reports each step to a temporary progress window and through
 * startupStep, and shows the window at the end. Menu, tray and status-bar clicks arrive in slots
 * that bring the window forward, open links or close it, and closing emits formClosed.
 */
#include "shell/TSMSForm.h"

#include "notify/StatusBarWidget.h"
#include "database/TavrinDatabase.h"
#include "gateway/GatewayClient.h"
#include "gateway/GatewayOptions.h"
#include "notify/TrayController.h"
#include "settings/RegistryRW.h"
#include "shell/AddressBookController.h"
#include "shell/AppIcon.h"
#include "shell/Clock.h"
#include "shell/CommandLine.h"
#include "shell/FileVersion.h"
#include "shell/LogWriter.h"
#include "shell/MainCommands.h"
#include "shell/OwnContactsController.h"
#include "shell/TINFOForm.h"
#include "shell/TPROGRESSForm.h"
#include "shell/UrlOpener.h"
#include "shell/UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral(" Tavrin GmbH - Sendora - SMS und Fax für Ihr Geschäft");
// This is the client area without the menu bar; buildLayout adds the bar's height when it fixes
// the window size.
constexpr QSize kClientArea(756, 513);

} // namespace

TSMSForm::TSMSForm(TSMSFormContext& context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("SMSForm"));
    setWindowTitle(kCaption);
    setWindowIcon(appIcon());
    // There is no maximise button because the window size is fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    // The commands must exist first: buildLayout hands them to the address book and to the message
    // context menu. connectCommands needs them, the tray and the status bar, which is why it runs
    // last.
    m_commands = new MainCommands(this);
    buildLayout();
    m_tray = new TrayController(appIcon(), this);
    connectCommands();
}

TSMSForm::~TSMSForm() = default;

void TSMSForm::buildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("clientArea"));
    auto* grid = new QGridLayout(central);

    grp_kontakte = new QGroupBox(QStringLiteral("SMS-Kontakte"), central);
    grp_kontakte->setObjectName(QStringLiteral("grp_kontakte"));

    auto* transfer = new QVBoxLayout;
    // Each arrow button is 32 px wide and sits in the column between the two groups; the stretches
    // before and after it centre the four buttons vertically.
    auto transferButton = [&](const char* name, const QString& caption) {
        auto* button = new QToolButton(central);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setFixedWidth(32);
        transfer->addWidget(button);
        return button;
    };
    transfer->addStretch();
    sbtncon_all = transferButton("sbtncon_all", QStringLiteral(">>"));
    sbtncon = transferButton("sbtncon", QStringLiteral(">"));
    sbtnvert = transferButton("sbtnvert", QStringLiteral("<"));
    sbtnvert_all = transferButton("sbtnvert_all", QStringLiteral("<<"));
    transfer->addStretch();

    grp_verteiler = new QGroupBox(QStringLiteral("Verteilerliste"), central);
    grp_verteiler->setObjectName(QStringLiteral("grp_verteiler"));

    // The contact tree and the recipient list fill the two groups.
    m_addressBook = new AddressBookController(
        {grp_kontakte, grp_verteiler, sbtncon_all, sbtncon, sbtnvert, sbtnvert_all}, *m_commands, this);

    grp_msg = new QGroupBox(QStringLiteral("Nachricht"), central);
    grp_msg->setObjectName(QStringLiteral("grp_msg"));
    memo_msg = new QPlainTextEdit(grp_msg);
    memo_msg->setObjectName(QStringLiteral("memo_msg"));
    memo_msg->setContextMenuPolicy(Qt::CustomContextMenu);
    (new QVBoxLayout(grp_msg))->addWidget(memo_msg);

    sbtn_Send = new QPushButton(QStringLiteral("SMS Nachricht versenden..."), central);
    sbtn_Send->setObjectName(QStringLiteral("sbtn_Send"));
    sbtn_Send->setEnabled(false);

    grid->addWidget(grp_kontakte, 0, 0);
    grid->addLayout(transfer, 0, 1);
    grid->addWidget(grp_verteiler, 0, 2);
    // The message group spans columns 0 and 1, under the contacts and the arrows. The send button
    // sits at the bottom of column 2, under the recipient list.
    grid->addWidget(grp_msg, 1, 0, 1, 2);
    grid->addWidget(sbtn_Send, 1, 2, Qt::AlignBottom);
    // The rows share the height 3:2, so the lists get three fifths of the space and the message
    // gets two fifths.
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);

    // The update panel covers the whole client area while an update is offered.
    pnl_update = new QWidget(central);
    pnl_update->setObjectName(QStringLiteral("pnl_update"));
    pnl_update->hide();

    setCentralWidget(central);

    // The widget draws the panels held in m_statusPanels. statbar_textChange and
    // statbar_colorChange write into those panels and not into the widget.
    m_statbar = new StatusBarWidget(m_statusPanels, this);
    auto* bar = new QStatusBar(this);
    // There is no size grip because the window cannot be resized.
    bar->setSizeGripEnabled(false);
    bar->addWidget(m_statbar, 1);
    setStatusBar(bar);

    connect(memo_msg, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The position arrives in viewport coordinates, so it is mapped to the screen from the
        // viewport and not from the edit.
        m_commands->Popup_Nachricht->popup(memo_msg->viewport()->mapToGlobal(pos));
    });

    // The menu bar's height as laid out now is added; for example, a 21 px bar gives a 756×534
    // window.
    const int chrome = menuBar()->sizeHint().height();
    setFixedSize(kClientArea.width(), kClientArea.height() + chrome);
}

void TSMSForm::connectCommands()
{
    MainCommands& c = *m_commands;
    connect(c.MI_exit, &QAction::triggered, this, &TSMSForm::MI_exitClick);
    connect(c.MI_info, &QAction::triggered, this, &TSMSForm::MI_infoClick);
    connect(c.MI_kundencenter, &QAction::triggered, this, &TSMSForm::MI_kundencenterClick);
    // ToolButton5 and MI_kundencenter open the same link.
    connect(c.ToolButton5, &QAction::triggered, this, &TSMSForm::MI_kundencenterClick);
    connect(c.MI_homepage, &QAction::triggered, this, &TSMSForm::MI_homepageClick);
    connect(c.MI_EMail, &QAction::triggered, this, &TSMSForm::EMailClick);
    connect(c.MI_Datenbank, &QAction::triggered, this, &TSMSForm::MI_DatenbankClick);
    connect(c.Tbtn_showhistory, &QAction::triggered, this, [this] {
        // The history menu opens at the mouse position and not at a widget.
        m_commands->PopUp_History->popup(QCursor::pos());
    });

    connect(m_tray, &TrayController::TrayIconClick, this, &TSMSForm::TrayIconClick);
    connect(m_tray, &TrayController::Beenden1Click, this, &TSMSForm::Beenden1Click);
    connect(m_statbar, &StatusBarWidget::sendTimePanelClicked, this, &TSMSForm::sendTimeRequested);
}

void TSMSForm::announce(TPROGRESSForm& progress, const QString& step, int percent)
{
    progress.announce(step, percent);
    emit startupStep(step, percent);
    // Paints at once, because start-up holds the event loop between most steps.
    repaint();
}

void TSMSForm::FormCreate(const StartupEnvironment& environment)
{
    // The progress window lives in this stack frame and is closed before the main window is shown.
    TPROGRESSForm progress(this);
    // The main window is centred on its screen first, then the progress window is centred on the
    // main window's geometry, which is already valid before the main window is shown.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    progress.move(geometry().center() - progress.rect().center());
    progress.show();
    announce(progress, QStringLiteral("Initaliziere..."), 5);

    fromapplication = 0;
    m_showType = stSMS;

    // Lets the progress window paint before the configuration and database reads block the event
    // loop.
    QCoreApplication::processEvents();
    announce(progress, QStringLiteral("Prüfe Datenbank..."), 20);
    // The configuration is read first, because initDatabase opens the file named in ini_db_file
    // and debug() depends on the debug level.
    readConfiguration();
    initDatabase();

    readCommandLine(environment.arguments);
    // With fromapplication 1, start-up pauses for 5000 ms through the environment's wait function,
    // if one is given, and then handles pending events.
    if (fromapplication == 1) {
        if (environment.wait)
            environment.wait(5000);
        QCoreApplication::processEvents();
    }
    progress.setDetail(QStringLiteral("Prüfe..."));
    QCoreApplication::processEvents();

    announce(progress, QStringLiteral("Lese Kontaktdaten..."), 30);
    // Needs both the database and OwnContactsController, which initDatabase has just created.
    readContactSources(progress, environment);
    // Only contacts with a number for the compose mode show in the tree.
    m_addressBook->changeShowType(m_showType);

    // Read after the debug level is known, so that the version is logged only at a debug level
    // above 0.
    Appversion = readFileVersion(environment.programFile);
    if (debug())
        m_context.log.write(QStringLiteral("Version: ") + Appversion);

    announce(progress, QStringLiteral("Lese Textbausteine..."), 40);
    announce(progress, QStringLiteral("Lese Verteilerlisten..."), 60);
    announce(progress, QStringLiteral("Lese Historie..."), 80);

    // The proxy menu entry appears only when the configuration asks for a proxy password.
    if (m_konfig.ini_proxy_pw_required)
        m_commands->mi_proxy->setVisible(true);

    announce(progress, QStringLiteral("starte Hintergrunddienste..."), 90);
    // From here on gatewayClient() returns the client; before this it is null.
    startBackgroundServices();

    progress.close();

    show();
    // A minimised start first shows the window and then minimises it. Where a tray exists,
    // changeEvent then hides the window into the tray.
    if (StartFormState == Qt::WindowMinimized)
        showMinimized();

    // Both run after show, so the status text and the error box appear with the visible window.
    absendercheck();
    reportDatabaseFailure();
}

void TSMSForm::initDatabase()
{
    m_database = std::make_unique<TavrinDatabase>(m_context.dm, m_context.paths, m_context.log.sink(),
                                                  m_context.prompts);
    // A failure is only recorded here; reportDatabaseFailure tells the user after the window is
    // shown, and readContactSources skips own contacts until then.
    m_databaseOk = m_database->InitDatabase(m_konfig.ini_db_file);
    m_ownContacts = new OwnContactsController(m_context.dm, *m_database, *m_addressBook, *m_commands,
                                              m_statusPanels, m_context.prompts, this);
}

void TSMSForm::reportDatabaseFailure()
{
    // Start-up goes on without the database; the user must still learn why
    // own contacts, text blocks and lists are missing. The file itself is
    // left exactly as it is.
    if (m_databaseOk)
        return;
    m_context.prompts.showError(
        QStringLiteral("Die Datenbank kann nicht verwendet werden:\n%1\n\n"
                       "Eigene Kontakte, Textbausteine und Verteilerlisten stehen nicht zur Verfügung.")
            .arg(m_database->lastError()));
}

ContactTreeModel& TSMSForm::contactTree()
{
    return m_addressBook->contactTree();
}

RecipientList& TSMSForm::recipientList()
{
    return m_addressBook->recipientList();
}

bool TSMSForm::ADOopen()
{
    // Returns false before initDatabase has created the database object.
    return m_database && m_database->ADOopen();
}

void TSMSForm::MI_DatenbankClick()
{
    // A missing database object and a folder that fails to open give the same message.
    if (!m_database || !m_database->MI_DatenbankClick(m_context.urls))
        m_context.prompts.showError(QStringLiteral("Der Datenbankordner konnte nicht geöffnet werden."));
}

void TSMSForm::readConfiguration()
{
    m_konfig = KonfigIni::read(m_context.paths.konfigIniPath());
    // A database path is logged only when one is configured.
    if (!m_konfig.ini_db_file.isEmpty())
        m_context.log.write(QStringLiteral("Datenbank: %1").arg(m_konfig.ini_db_file));
    if (debug())
        m_context.log.write(QStringLiteral("Debuglevel: %1").arg(m_konfig.ini_debuglevel));

    if (m_konfig.ini_donotsend) {
        // Test mode: nothing is delivered, and the window says so.
        QPalette warning = centralWidget()->palette();
        warning.setColor(QPalette::Window, QColor(255, 255, 0));
        centralWidget()->setPalette(warning);
        // Without autoFill the yellow Window colour would not be painted behind the child widgets.
        centralWidget()->setAutoFillBackground(true);
    }
}

void TSMSForm::readCommandLine(const QStringList& arguments)
{
    const CommandLine switches =
        CommandLine::parse(arguments, m_konfig.ini_debuglevel, m_context.log.sink());
    // StartFormState changes here only to minimised, and only when the switch asks for it.
    fromapplication = switches.fromapplication;
    if (switches.startMinimized)
        StartFormState = Qt::WindowMinimized;
}

void TSMSForm::readContactSources(TPROGRESSForm& progress, const StartupEnvironment& environment)
{
    // Holding Shift at this moment skips every contact source. Without a shiftHeld function the
    // sources are always read.
    if (environment.shiftHeld && environment.shiftHeld())
        return;
    // Each source is read only when its setting allows it, and the detail line names the source
    // while it is read.
    if (m_context.settings.readUseDataOK(dsOutlook)) {
        progress.setDetail(QStringLiteral("Microsoft Outlook"));
        QCoreApplication::processEvents();
        if (debug())
            m_context.log.write(QStringLiteral("lese Outlook"));
    }
    if (m_context.settings.readUseDataOK(dsMDB)) {
        progress.setDetail(QStringLiteral("eigene Kontaktdaten"));
        QCoreApplication::processEvents();
        if (debug())
            m_context.log.write(QStringLiteral("lese MDB"));
        if (m_databaseOk) // an unusable database is reported once, after start-up
            m_ownContacts->readAtStartup(progress);
    }
}

void TSMSForm::startBackgroundServices()
{
    // The options come from the configuration and the program paths. All later gateway work goes
    // through this one client.
    m_gatewayClient = std::make_unique<GatewayClient>(GatewayOptions::fromKonfig(m_konfig, m_context.paths),
                                                      m_context.log.sink());

    // The proxy lines are written whatever the debug level; the password
    // itself never reaches the log.
    if (!m_konfig.ini_proxy_server.isEmpty()) {
        m_context.log.write(QStringLiteral("Proxy [%1]:[%2]")
                                .arg(m_konfig.ini_proxy_server)
                                .arg(m_konfig.ini_proxy_port));
    }
    if (!m_konfig.ini_proxy_username.isEmpty()) {
        m_context.log.write(QStringLiteral("Proxy Benutzer [%1]").arg(m_konfig.ini_proxy_username));
    }
    if (!m_konfig.ini_proxy_password.isEmpty()) {
        m_context.log.write(QStringLiteral("Proxy Password gesetzt"));
    }
}

void TSMSForm::absendercheck()
{
    QString sender;
    m_context.settings.readSenderNr(sender);
    // A sender of only whitespace counts as none; panel 2 then shows the hint, and otherwise it is
    // cleared.
    if (sender.trimmed().isEmpty())
        statbar_textChange(QStringLiteral("Kein Absender eingetragen"), 2);
    else
        statbar_textChange(QString(), 2);
}

void TSMSForm::statbar_textChange(const QString& text, int index)
{
    m_statusPanels.statbar_textChange(text, index);
}

void TSMSForm::statbar_colorChange(const PanelColor& color, int index)
{
    m_statusPanels.statbar_colorChange(color, index);
}

void TSMSForm::restoreToFront()
{
    // Restores a minimised or tray-hidden window, then raise and activateWindow bring it in front
    // of others.
    if (isMinimized() || isHidden())
        showNormal();
    raise();
    activateWindow();
}

void TSMSForm::ApplicationEvents1Message()
{
    if (debug())
        m_context.log.write(QStringLiteral("Aktivierung durch zweiten Programmstart"));
    restoreToFront();
}

void TSMSForm::TrayIconClick()
{
    restoreToFront();
}

void TSMSForm::Beenden1Click()
{
    // Both exit paths only close the window; closeEvent turns that into formClosed.
    close();
}

void TSMSForm::MI_exitClick()
{
    close();
}

void TSMSForm::MI_infoClick()
{
    // A modal box on the stack, showing the version read during start-up.
    TINFOForm info(Appversion, m_context.links, this);
    info.exec();
}

void TSMSForm::openLink(const QUrl& url)
{
    // An invalid address, an empty address and a failed open all show the same message.
    if (!url.isValid() || url.isEmpty() || !m_context.urls.open(url))
        m_context.prompts.showError(QStringLiteral("Die Adresse %1 konnte nicht geöffnet werden.")
                                        .arg(url.toDisplayString()));
}

void TSMSForm::MI_kundencenterClick()
{
    openLink(m_context.links.kundencenterUrl());
}

void TSMSForm::MI_homepageClick()
{
    openLink(m_context.links.homepageUrl());
}

void TSMSForm::EMailClick()
{
    openLink(m_context.links.supportMailUrl());
}

void TSMSForm::showEvent(QShowEvent* event)
{
    // Re-read on every show, so a setting changed while the window was hidden takes effect when it
    // returns.
    m_context.settings.readHistoryOK(m_historyOK);
    QMainWindow::showEvent(event);
}

void TSMSForm::changeEvent(QEvent* event)
{
    // Activation resets panel 0 to its title. Hiding on minimise is queued so that it runs after
    // Qt has finished handling the state change.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        statbar_textChange(QStringLiteral("Sendestatus"), 0);
        m_statbar->update();
    } else if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray->available()) {
        // Minimised, the program lives in the tray only; where there is no
        // tray the taskbar button must stay.
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
    }
    QMainWindow::changeEvent(event);
}

void TSMSForm::closeEvent(QCloseEvent* event)
{
    // Always accepted, so any close reaches the owner through formClosed.
    event->accept();
    emit formClosed();
}
