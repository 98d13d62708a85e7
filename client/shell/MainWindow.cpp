/*
 * Builds and runs the program's main window. The constructor creates the commands, the client area
 * with its address book and compose controllers, the status bar, the tray, and the controllers for
 * history, send jobs, text blocks, options and updates, in an order where each one finds the
 * objects it takes already made. runStartup then fills the window in turn: configuration,
 * database, external contacts, command line, contacts and lists, and last the gateway client,
 * announcing each step with a percentage. The controllers read members such as m_gatewayClient,
 * m_appVersion and m_ownContacts through lambdas when they are called, so values set during
 * start-up are seen later. Closing goes through closeEvent, which refuses while a job or an update
 * cannot be ended.
 */
#include "shell/MainWindow.h"

#include "base/Clock.h"
#include "base/CommandLine.h"
#include "base/FileVersion.h"
#include "base/LogWriter.h"
#include "base/UrlOpener.h"
#include "base/UserPrompts.h"
#include "base/WindowLock.h"
#include "base/widgets/ProgramIcon.h"
#include "contacts/ContactSourceSetting.h"
#include "contacts/RecipientListModel.h"
#include "contacts/store/CardFile.h"
#include "contacts/widgets/ContactTreeView.h"
#include "contacts/widgets/RecipientListView.h"
#include "database/Database.h"
#include "gateway/GatewayClient.h"
#include "gateway/GatewayOptions.h"
#include "history/RecipientHistory.h"
#include "messaging/widgets/ComposeArea.h"
#include "messaging/widgets/FaxAttachmentGroup.h"
#include "messaging/widgets/LimitedTextEdit.h"
#include "messaging/widgets/SendProgressPanel.h"
#include "notify/widgets/StatusBarWidget.h"
#include "notify/widgets/TrayController.h"
#include "settings/Settings.h"
#include "settings/SettingsKeys.h"
#include "shell/AccessKeys.h"
#include "shell/AddressBookController.h"
#include "shell/ComposeController.h"
#include "shell/ContactSearchController.h"
#include "shell/ContactTransferController.h"
#include "shell/DialogCloser.h"
#include "shell/DistributionListController.h"
#include "shell/EnterPressesButton.h"
#include "shell/ExternalContactsController.h"
#include "shell/HelpController.h"
#include "shell/HistoryController.h"
#include "shell/MainCommands.h"
#include "shell/OptionsController.h"
#include "shell/OwnContactsController.h"
#include "shell/ProxyPasswordController.h"
#include "shell/ReminderController.h"
#include "shell/SendJobController.h"
#include "shell/StartupProgressDialog.h"
#include "shell/TextBlocksController.h"
#include "shell/UpdateController.h"
#include "shell/WindowGeometry.h"
#include "update/ProgramFileInventory.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

// The window title, set once in the constructor.
const QString kCaption = QStringLiteral(" Tavrin GmbH - Sendora - SMS und Fax für Ihr Geschäft");
// The client area below the menu bar; buildLayout adds the menu bar height to it.
constexpr QSize kClientArea(756, 513);

} // namespace

MainWindow::MainWindow(MainWindowContext& context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(kCaption);
    setWindowIcon(ProgramIcon::icon());
    // CustomizeWindowHint turns off the default decorations, so only the title, the system menu
    // and the minimise, maximise and close buttons listed here appear.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    // The commands come first because buildLayout hands them to the address book and compose
    // controllers.
    m_commands = new MainCommands(this);
    m_dialogCloser = new DialogCloser(this);
    // Creates m_addressBook, m_compose, m_statbar and m_sendProgress, which every step below
    // takes.
    buildLayout();
    m_tray = new TrayController(ProgramIcon::icon(), this);
    assignAccessKeys(m_tray->menu());
    // The history controller takes the address book made in buildLayout.
    m_history = new HistoryController(m_context.settings, *m_commands, *m_addressBook, this);
    // The gateway client exists only after startBackgroundServices, so the controller gets a
    // lambda that reads the member each time it needs it.
    m_proxyPassword = new ProxyPasswordController(
        m_konfig, [this] { return m_gatewayClient.get(); }, this, this);
    // Runs before the text blocks, options and updates are built, since they connect to
    // m_sendJob's signals.
    buildSendJob();
    m_textBlocks = new TextBlocksController(*m_commands, *m_compose, m_context.prompts, m_context.log.sink(), this);
    connect(m_sendJob, &SendJobController::runningChanged, m_textBlocks, &TextBlocksController::setJobRunning);
    // Needs m_sendJob and m_statbar for its connections; connectExternalContacts later in
    // runStartup relies on m_options made here.
    buildOptions();
    buildUpdates();
    // Last, because it wires m_proxyPassword, m_tray, m_statbar and m_compose, all made above.
    connectCommands();
}

MainWindow::~MainWindow()
{
    // A job still running uses the gateway client, which goes before the
    // child objects do.
    m_sendJob->shutDown();
}

void MainWindow::buildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("clientArea"));
    // The address book is built first: the compose controller is handed the contacts group and the
    // address book controller.
    const AddressBookWidgets addressBook = buildAddressBook(central);
    const ComposeWidgets compose = buildComposeArea(central, addressBook.contactsGroup);
    arrangeClientArea(central, addressBook, compose);
    setCentralWidget(central);
    buildStatusBar();

    // The specified size, grown where larger text needs more room so that
    // nothing is cut off (tool bar captions, group titles): the size of a
    // first start, and the smallest the window can be made.
    const int chrome = menuBar()->sizeHint().height();
    // Example: with a menu bar 22 pixels high the base is 756 x 535; a size hint of 800 x 500
    // turns it into 800 x 535, since each side takes the larger of the two values.
    const QSize size = QSize(kClientArea.width(), kClientArea.height() + chrome).expandedTo(sizeHint());
    setMinimumSize(size);
    resize(size);
}

// Returns the widgets for arrangeClientArea; the address book controller made at the end fills the
// two groups.
AddressBookWidgets MainWindow::buildAddressBook(QWidget* central)
{
    AddressBookWidgets widgets;
    widgets.contactsGroup = new QGroupBox(QStringLiteral("SMS-Kontakte"), central);
    widgets.contactsGroup->setObjectName(QStringLiteral("contactsGroup"));
    // Makes one of the four narrow buttons between the tree and the list; the arrow caption also
    // serves as accessible name, and TabFocus lets the keyboard reach the button by Tab only,
    // never by a click.
    const auto transferButton = [central](const char* name, const QString& caption) {
        auto* button = new QToolButton(central);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setFixedWidth(32);
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(caption);
        // Nothing to take or remove until the tree or the list says so.
        button->setEnabled(false);
        return button;
    };
    widgets.addAllButton = transferButton("addAllButton", QStringLiteral(">>"));
    widgets.addButton = transferButton("addButton", QStringLiteral(">"));
    widgets.removeButton = transferButton("removeButton", QStringLiteral("<"));
    widgets.removeAllButton = transferButton("removeAllButton", QStringLiteral("<<"));
    // Kept as a member because initDatabase later hands it to the distribution list controller.
    m_recipientsGroup = new QGroupBox(QStringLiteral("Verteilerliste"), central);
    m_recipientsGroup->setObjectName(QStringLiteral("recipientsGroup"));
    widgets.recipientsGroup = m_recipientsGroup;

    // The contact tree and the recipient list fill the two groups.
    m_addressBook = new AddressBookController(widgets, *m_commands, this);
    return widgets;
}

ComposeWidgets MainWindow::buildComposeArea(QWidget* central, QGroupBox* contactsGroup)
{
    // The SMS text or the fax fields, the attachments below the contacts,
    // "Faxanlage" above the send button.
    ComposeWidgets widgets;
    widgets.area = new ComposeArea(central);
    widgets.attachments = new FaxAttachmentGroup(central);
    widgets.attachButton = new QPushButton(QStringLiteral("Faxanlage"), central);
    widgets.attachButton->setObjectName(QStringLiteral("attachButton"));
    widgets.sendButton = new QPushButton(QStringLiteral("SMS Nachricht versenden..."), central);
    widgets.sendButton->setObjectName(QStringLiteral("sendButton"));
    // Starts disabled; finishStartup asks the compose controller to refresh the send commands once
    // the tree and list are filled.
    widgets.sendButton->setEnabled(false);
    widgets.contactsGroup = contactsGroup;
    // ComposeController takes the address book controller, so buildAddressBook must have run
    // before this.
    m_compose = new ComposeController(widgets, *m_commands, *m_addressBook,
                                      {m_context.settings, m_statusPanels, m_context.prompts, m_context.clock,
                                       m_context.log.sink()},
                                      this);
    return widgets;
}

void MainWindow::arrangeClientArea(QWidget* central, const AddressBookWidgets& addressBook,
                                   const ComposeWidgets& compose)
{
    auto* left = new QVBoxLayout;
    // In the left column the contacts group gets three parts of the height and the fax attachments
    // two.
    left->addWidget(addressBook.contactsGroup, 3);
    left->addWidget(compose.attachments, 2);
    auto* transfer = new QVBoxLayout;
    transfer->addStretch();
    // The four transfer buttons sit centred vertically between two stretches.
    for (QAbstractButton* button :
         {addressBook.addAllButton, addressBook.addButton, addressBook.removeButton, addressBook.removeAllButton})
        transfer->addWidget(button);
    transfer->addStretch();
    auto* buttons = new QVBoxLayout;
    // The stretch pushes the attach and send buttons to the bottom of their cell.
    buttons->addStretch();
    buttons->addWidget(compose.attachButton);
    buttons->addWidget(compose.sendButton);

    // Row 0 holds the left column, the transfer buttons and the recipient list; row 1 holds the
    // compose area across the first two columns and the buttons under the recipient list.
    auto* grid = new QGridLayout(central);
    grid->addLayout(left, 0, 0);
    grid->addLayout(transfer, 0, 1);
    grid->addWidget(addressBook.recipientsGroup, 0, 2);
    grid->addWidget(compose.area, 1, 0, 1, 2);
    grid->addLayout(buttons, 1, 2);
    // Extra room goes to the contact tree, the recipient list and the
    // message; the transfer buttons keep their width.
    grid->setRowStretch(0, 3);
    // Example: with 100 spare pixels of height row 0 gets 60 and row 1 gets 40; spare width is
    // split evenly between columns 0 and 2, and column 1 gets none.
    grid->setRowStretch(1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // Left to right and top to bottom as the window shows them.
    QWidget* previous = m_addressBook->contactTreeView();
    for (QWidget* next :
         std::initializer_list<QWidget*> {compose.attachments->list(), addressBook.addAllButton, addressBook.addButton,
                                          addressBook.removeButton, addressBook.removeAllButton,
                                          m_addressBook->recipientListView(), compose.area->smsEdit(),
                                          compose.area->faxSubjectEdit(), compose.area->faxBodyEdit(),
                                          compose.attachButton, compose.sendButton}) {
        setTabOrder(previous, next);
        previous = next;
    }
    // The EnterPressesButton is a child of the window, and each of the six buttons is passed to
    // its watch once.
    auto* enter = new EnterPressesButton(this);
    for (QAbstractButton* button : {addressBook.addAllButton, addressBook.addButton, addressBook.removeButton,
                                    addressBook.removeAllButton, compose.attachButton, compose.sendButton})
        enter->watch(button);
}

void MainWindow::buildStatusBar()
{
    // The status panels stretch over the bar's free width, the send progress stays at its right
    // end, and no size grip is shown.
    m_statbar = new StatusBarWidget(m_statusPanels, this);
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    bar->addWidget(m_statbar, 1);
    m_sendProgress = new SendProgressPanel(bar);
    bar->addPermanentWidget(m_sendProgress);
    setStatusBar(bar);
}

void MainWindow::connectCommands()
{
    MainCommands& c = *m_commands;
    // Quit calls close(), so closeEvent's checks for a running job or update apply exactly as for
    // the title bar's close button.
    connect(c.action(Command::Quit), &QAction::triggered, this, &QWidget::close);
    // Kept only by its Qt parent; the version lambda reads m_appVersion when called, after
    // runStartup has set it.
    new HelpController(
        c, m_context.links, m_context.urls, m_context.prompts, [this] { return m_appVersion; }, this);
    connect(c.action(Command::OpenDatabaseFolder), &QAction::triggered, this, &MainWindow::openDatabaseFolder);
    connect(c.action(Command::ProxyPassword), &QAction::triggered, m_proxyPassword,
            &ProxyPasswordController::askFromMenu);

    connect(m_tray, &TrayController::activated, this, &MainWindow::restoreToFront);
    // Quit from the tray takes the same closeEvent path.
    connect(m_tray, &TrayController::quitRequested, this, &QWidget::close);
    // A click on the send time panel is relayed through the window's sendTimeRequested signal to
    // the compose controller.
    connect(m_statbar, &StatusBarWidget::sendTimePanelClicked, this, &MainWindow::sendTimeRequested);
    connect(this, &MainWindow::sendTimeRequested, m_compose, &ComposeController::chooseSendTime);
    m_contactSearch = new ContactSearchController(*m_addressBook, c, m_statusPanels, m_context.clock, this);
    m_reminders = new ReminderController(m_addressBook->contactTree(), m_context.clock, m_context.log.sink(), this);
    // The window is brought up from the tray or the minimised state before the contact search
    // opens the reminders.
    connect(m_reminders, &ReminderController::remindersRequested, this, [this] {
        restoreToFront();
        m_contactSearch->openReminders();
    });
}

void MainWindow::buildOptions()
{
    // The lambdas run later, so they see m_ownContacts and the compose mode as they are at that
    // moment; m_ownContacts is only created in initDatabase.
    OptionsController::Parts parts {m_context.settings,
                                    m_context.prompts,
                                    *m_addressBook,
                                    [this] { return m_ownContacts; },
                                    [this] { return m_compose->mode(); },
                                    [this] { applyStoredSettings(); },
                                    [this] { checkSender(); },
                                    this};
    m_options = new OptionsController(std::move(parts), *m_commands, this);
    // The options dialog opens on the send job's request and on a click on the account panel.
    connect(m_sendJob, &SendJobController::optionsRequested, m_options, [this] { m_options->open(); });
    connect(m_statbar, &StatusBarWidget::linkActivated, m_options, [this](StatusPanelId panel) {
        // Only the account panel's link opens the options; checkSender makes it a link when no
        // sender is set.
        if (panel == StatusPanelId::Account)
            m_options->open();
    });
}

void MainWindow::buildUpdates()
{
    UpdateController::Parts parts {m_konfig,
                                   m_context.settings,
                                   m_context.prompts,
                                   m_statusPanels,
                                   *m_commands,
                                   m_context.log.sink(),
                                   m_context.paths,
                                   [this] { return m_programFile; },
                                   [this] { return m_gatewayClient.get(); },
                                   [this] { return m_appVersion; },
                                   [this] { m_history->storeOnClose(); },
                                   [this] { emit updaterStarted(); },
                                   [this](bool locked) {
                                       // While the update holds the lock, the menu bar and every
                                       // tool bar are disabled; unlocking enables them all again.
                                       menuBar()->setEnabled(!locked);
                                       for (QToolBar* bar : findChildren<QToolBar*>())
                                           bar->setEnabled(!locked);
                                   },
                                   centralWidget()};
    m_updates = new UpdateController(std::move(parts), this);
    // After each finished job the update offers it brought back go to the update controller.
    connect(m_sendJob, &SendJobController::jobFinished, m_updates,
            [this](const SendOutcome& outcome) { m_updates->takeOffers(outcome.updateOffers); });
}

void MainWindow::buildSendJob()
{
    // The gateway client and the version are read through lambdas because runStartup sets both
    // after this runs.
    SendJobController::Parts parts {m_konfig,
                                    m_context.settings,
                                    m_context.log,
                                    m_context.prompts,
                                    m_statusPanels,
                                    *m_commands,
                                    m_addressBook->recipientList(),
                                    *m_sendProgress,
                                    [this] { return m_gatewayClient.get(); },
                                    [this] { return m_appVersion; },
                                    m_context.clock};
    m_sendJob = new SendJobController(std::move(parts), this);
    // The draft, the proxy password and the program file list are fetched only when the job calls
    // these providers.
    m_sendJob->setDraftProvider([this] { return m_compose->draft(); });
    m_sendJob->setProxyPasswordPrompt([this] { return m_proxyPassword->askBeforeSend(); });
    m_sendJob->setProgramFileProvider([this] { return collectProgramFiles(m_context.paths.programDir); });
    connect(m_sendJob, &SendJobController::clearMessageRequested, m_compose, &ComposeController::clearTexts);
    connect(m_sendJob, &SendJobController::sendTimeDropped, m_compose, &ComposeController::clearSendTime);
    connect(m_sendJob, &SendJobController::keepOnlyRecipientsRequested, m_addressBook,
            &AddressBookController::keepOnlyRecipients);
    // The message and the address book take no input while a job runs.
    connect(m_sendJob, &SendJobController::runningChanged, this, [this](bool running) {
        m_compose->setJobRunning(running);
        m_addressBook->setJobRunning(running);
    });
    // Each recipient of a sent SMS goes into the history with name and number.
    connect(m_sendJob, &SendJobController::smsSent, this, [this](const QList<SentRecipient>& recipients) {
        for (const SentRecipient& recipient : recipients)
            m_history->history().add(recipient.name, recipient.number);
    });
}

void MainWindow::closeForTermination()
{
    // Log-out or shutdown does not wait for an answer: open boxes and
    // dialogs are cancelled (and any that opens on the way out), a running
    // job stops after its current recipient, then the window closes as
    // "Beenden" does.
    m_dialogCloser->closeFromNowOn();
    m_sendJob->shutDown();
    // close() runs closeEvent, so history and geometry are stored as on a normal close, if that
    // close goes ahead.
    close();
}

void MainWindow::announce(StartupProgressDialog& progress, const QString& step, int percent)
{
    // The step is also emitted as startupStep, so code outside the progress window can follow the
    // start.
    progress.announce(step, percent);
    emit startupStep(step, percent);
    // Only the progress window shows the step at once; the main window
    // paints when the start gives it time.
    progress.repaint();
}

void MainWindow::runStartup(const StartupEnvironment& environment)
{
    StartupProgressDialog progress(this);
    placeWindow();
    // Centred over the window once placeWindow has set its geometry; showBeforeTheContacts centres
    // it again after the window is shown.
    progress.move(geometry().center() - progress.rect().center());
    progress.show();
    announce(progress, QStringLiteral("Initaliziere..."), 5);
    // Reset here; readCommandLine sets it from the arguments.
    m_startedByApplication = false;
    // Lets the progress window paint before the database check blocks the event loop.
    QCoreApplication::processEvents();

    announce(progress, QStringLiteral("Prüfe Datenbank..."), 20);
    // Reads konfig.ini, opens the database and reads the command line; every later step relies on
    // them.
    prepareAtStartup(progress, environment);
    showBeforeTheContacts(progress);
    announce(progress, QStringLiteral("Lese Kontaktdaten..."), 30);
    readContactSources(progress, environment);
    // Only contacts with a number for the compose mode show in the tree.
    m_addressBook->setComposeMode(m_compose->mode());
    m_programFile = environment.programFile;
    // Stored for the lambdas given to help, updates and the send job, which read it only when
    // called.
    m_appVersion = readFileVersion(environment.programFile);
    if (debug())
        m_context.log.write(QStringLiteral("Version: ") + m_appVersion);
    // Uses m_distributionLists and m_database, both made in initDatabase.
    readListsAtStartup(progress);
    announce(progress, QStringLiteral("starte Hintergrunddienste..."), 90);
    // Creates the gateway client, so that checkSender in finishStartup can test its endpoints.
    startBackgroundServices();
    finishStartup(progress);
}

void MainWindow::prepareAtStartup(StartupProgressDialog& progress, const StartupEnvironment& environment)
{
    // konfig.ini comes first because the database, the external stores and the command line parser
    // all read m_konfig.
    readConfiguration();
    initDatabase();
    connectExternalContacts();
    applyStoredSettings();
    readCommandLine(environment.arguments);
    // When another application started the program, start-up pauses through environment.wait (if
    // one is given) with 5000, then handles pending events.
    if (m_startedByApplication) {
        if (environment.wait)
            environment.wait(5000);
        QCoreApplication::processEvents();
    }
    progress.setDetail(QStringLiteral("Prüfe..."));
    QCoreApplication::processEvents();
}

void MainWindow::showBeforeTheContacts(StartupProgressDialog& progress)
{
    // From here on the window exists for the updater, which waits for it.
    m_windowLock =
        std::make_unique<WindowLock>(QString::fromUtf16(WindowLock::kMainWindowClass), m_context.paths.programDir);
    m_windowLock->hold();
    // A large address book takes a while to read: the window is up before
    // it, with the progress window over it taking all input until the start
    // is done. A window that starts minimised keeps showing only at the end.
    if (m_startsMinimized)
        return;
    show();
    progress.move(geometry().center() - progress.rect().center());
    QCoreApplication::processEvents();
}

void MainWindow::readListsAtStartup(StartupProgressDialog& progress)
{
    announce(progress, QStringLiteral("Lese Textbausteine..."), 40);
    // Both readers receive the database state found at start-up; readWhatTheDatabaseMissed reads
    // them again if the database comes back.
    m_textBlocks->readAtStartup(m_database.get(), m_databaseOk);
    announce(progress, QStringLiteral("Lese Verteilerlisten..."), 60);
    m_distributionLists->readAtStartup(m_databaseOk);
    announce(progress, QStringLiteral("Lese Historie..."), 80);
    m_history->readAtStartup();
}

void MainWindow::finishStartup(StartupProgressDialog& progress)
{
    // The proxy password command is made visible only when konfig.ini requires a proxy password.
    if (m_konfig.proxyPasswordRequired)
        m_commands->action(Command::ProxyPassword)->setVisible(true);
    // Every command once from what the tree and the list now hold, so that
    // none keeps the state it was built with.
    m_addressBook->refreshCommandStates();
    m_compose->updateSendCommands();

    progress.close();
    // show comes before showMinimized; where a tray is available, changeEvent then hides the
    // window into it.
    if (m_startsMinimized) {
        show();
        showMinimized();
    }
    // Runs after the gateway client exists, so an unusable host is reported in place of the sender
    // check.
    checkSender();
    // The database failure box appears only after the progress window has closed.
    reportDatabaseFailure();
    // Reminders start last, once the contacts have been read.
    m_reminders->start();
}

void MainWindow::placeWindow()
{
    // Where and how large the window was when it last closed; otherwise
    // its default size in the middle of the screen.
    if (WindowGeometry::restore(*this, m_context.settings.value(SettingsKeys::kMainWindowGeometry)))
        return;
    // Without stored geometry: normal state, the minimum size set in buildLayout, centred in the
    // screen's available area.
    setWindowState(Qt::WindowNoState);
    resize(minimumSize());
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::initDatabase()
{
    m_database = std::make_unique<Database>(m_context.paths, m_context.log.sink(), m_context.prompts);
    // m_konfig must be read first; databasePassword may ask the user before the database opens.
    m_databaseOk = m_database->initialize(m_konfig, databasePassword());
    // The controllers are made whatever initialize returned, because readListsAtStartup and
    // readWhatTheDatabaseMissed use them after a failed start too.
    m_ownContacts =
        new OwnContactsController(*m_database, *m_addressBook, *m_commands, m_statusPanels, m_context.prompts, this);
    m_contactTransfer = new ContactTransferController(
        *m_database, *m_addressBook, *m_commands, m_statusPanels, m_context.prompts,
        [this] { m_ownContacts->synchronize(); }, this);
    m_distributionLists =
        new DistributionListController({*m_database, *m_addressBook, *m_compose, *m_commands, m_context.prompts,
                                        m_context.log.sink(), m_recipientsGroup, this},
                                       this);
    // From here on the database reports each time it becomes unreachable or reachable again.
    m_database->setAvailabilityHandler([this](bool available) { databaseAvailabilityChanged(available); });
}

void MainWindow::databaseAvailabilityChanged(bool available)
{
    if (!available) {
        setStatusText(StatusPanelId::SendState, QStringLiteral("Datenbank nicht erreichbar"));
        return;
    }
    // Reachable again: the status bar says so and the missed reads are queued.
    setStatusText(StatusPanelId::SendState, QStringLiteral("Datenbank wieder erreichbar"));
    // Not in the middle of the action that found it back.
    QTimer::singleShot(0, this, &MainWindow::readWhatTheDatabaseMissed);
}

void MainWindow::readWhatTheDatabaseMissed()
{
    // A dialog open on the data waits: the tree must not change under it;
    // so does a read of the own contacts that is under way.
    if (QApplication::activeModalWidget() || m_ownContacts->ownContacts().isReading()) {
        // Tries again every 500 ms until no modal dialog is open and the read of the own contacts
        // has finished.
        QTimer::singleShot(500, this, &MainWindow::readWhatTheDatabaseMissed);
        return;
    }
    // The database may have gone away again while the reads waited.
    if (!m_database->isAvailable())
        return;
    if (!m_databaseOk) {
        // Down since the start: nothing of it was read yet.
        m_databaseOk = true;
        // The same reads start-up skipped, with the database now counted as usable.
        m_textBlocks->readAtStartup(m_database.get(), true);
        m_distributionLists->readLists();
    }
    // Own contacts are read again only when their source is switched on and the tree has no root
    // for them yet.
    if (m_context.settings.value(contactSourceSwitch(ContactSource::OwnContacts))
        && !contactTree().topLevelRoot(ContactSource::OwnContacts))
        m_ownContacts->synchronize();
}

void MainWindow::connectExternalContacts()
{
    // Where the stores are comes from konfig.ini, read just before.
    ExternalStore store(ExternalStore::storesDir(m_konfig, m_context.paths), m_context.log.sink());
    // The store is moved into the controller, and readCardFile is passed as the reader for card
    // files.
    m_externalContacts = new ExternalContactsController(std::move(store), &readCardFile, m_context.settings,
                                                        *m_addressBook, m_statusPanels, this);
    // m_options exists since the constructor ran buildOptions; the options dialog lists folders
    // and starts background reads through the external contacts controller.
    m_options->setFolderLister(m_externalContacts->folderLister());
    m_options->setExternalReader([this] { m_externalContacts->readInBackground(); });
}

void MainWindow::reportDatabaseFailure()
{
    // Start-up goes on without the database; the user must still learn why
    // own contacts, text blocks and lists are missing. The file itself is
    // left exactly as it is.
    if (m_databaseOk)
        return;
    // lastError fills the %1 placeholder.
    QString text = QStringLiteral("Die Datenbank kann nicht verwendet werden:\n%1\n\n"
                                  "Eigene Kontakte, Textbausteine und Verteilerlisten stehen nicht zur Verfügung.")
                       .arg(m_database->lastError());
    // With a database server the status bar also marks it unreachable, and the text explains when
    // the data will be loaded.
    if (m_database->server()) {
        databaseAvailabilityChanged(false);
        text += QStringLiteral(" Sobald der Server wieder erreichbar ist, werden sie geladen: beim nächsten Zugriff "
                               "auf die Datenbank, etwa über „Datei“ > „Datenbank“.");
    }
    m_context.prompts.showError(text);
}

ComposeMode MainWindow::composeMode() const
{
    return m_compose->mode();
}

ContactTreeModel& MainWindow::contactTree()
{
    return m_addressBook->contactTree();
}

RecipientListModel& MainWindow::recipientList()
{
    return m_addressBook->recipientList();
}

QString MainWindow::databasePassword()
{
    // A stored password always wins, and a local database file never causes a prompt.
    QString password = m_context.settings.value(SettingsKeys::kDbPassword);
    if (!m_konfig.usesDatabaseServer() || !password.isEmpty())
        return password;
    // The server is described from konfig.ini only to name it in the prompt.
    const DatabaseServer server = DatabaseServer::fromKonfig(m_konfig, QString());
    const std::optional<UserPrompts::Secret> typed =
        m_context.prompts.askSecret(QStringLiteral("Kennwort für die Datenbank %1 auf %2 (Benutzer %3):")
                                        .arg(server.name, server.host, server.user),
                                    QStringLiteral("Kennwort speichern"));
    // When the prompt is cancelled, the stored value is returned.
    if (!typed)
        return password;
    // Saved only when the box is checked; a failed save is logged, and the typed password is still
    // used for this start.
    if (typed->checked && !m_context.settings.setValue(SettingsKeys::kDbPassword, typed->text))
        m_context.log.write(QStringLiteral("Das Datenbank-Kennwort konnte nicht gespeichert werden"));
    return typed->text;
}

void MainWindow::openDatabaseFolder()
{
    // With a server there is no folder to open: it connects and reports the result in its place.
    if (m_database && m_database->server()) {
        const DatabaseServer& server = *m_database->server();
        // Also the way to try a server again that could not be used.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool connected = m_database->open();
        QApplication::restoreOverrideCursor();
        m_context.prompts.showInformation(
            QStringLiteral("Die Datenbank liegt auf einem Server.\n\nServer: %1:%2\n"
                           "Datenbank: %3\nBenutzer: %4\n\n%5")
                .arg(server.host)
                .arg(server.port)
                .arg(server.name, server.user,
                     connected ? QStringLiteral("Die Verbindung besteht.") : m_database->lastError()));
        return;
    }
    // Local file: its folder is opened through the URL opener; a missing database or a failed open
    // shows an error.
    if (!m_database || !m_database->openFolder(m_context.urls))
        m_context.prompts.showError(QStringLiteral("Der Datenbankordner konnte nicht geöffnet werden."));
}

void MainWindow::readConfiguration()
{
    // konfig.ini is read afresh on each start, and the choice of server or file is logged.
    m_konfig = KonfigIni::read(m_context.paths.konfigIniPath(), m_context.log.sink());
    if (m_konfig.usesDatabaseServer())
        m_context.log.write(
            QStringLiteral("Datenbank: Server %1").arg(DatabaseServer::fromKonfig(m_konfig, QString()).describe()));
    else if (!m_konfig.databaseFile.isEmpty())
        m_context.log.write(QStringLiteral("Datenbank: %1").arg(m_konfig.databaseFile));
    if (debug())
        m_context.log.write(QStringLiteral("Debuglevel: %1").arg(m_konfig.debugLevel));

    if (m_konfig.doNotSend) {
        // Test mode: nothing is delivered, and the window says so.
        QPalette warning = centralWidget()->palette();
        // Yellow background on the client area; setAutoFillBackground makes the palette's Window
        // colour actually paint.
        warning.setColor(QPalette::Window, QColor(255, 255, 0));
        centralWidget()->setPalette(warning);
        centralWidget()->setAutoFillBackground(true);
    }
}

void MainWindow::readCommandLine(const QStringList& arguments)
{
    // Parsed with the debug level from konfig.ini, so readConfiguration must run first.
    const CommandLine switches = CommandLine::parse(arguments, m_konfig.debugLevel, m_context.log.sink());
    m_startedByApplication = switches.startedByApplication;
    m_startsMinimized = switches.startMinimized;
}

void MainWindow::readContactSources(StartupProgressDialog& progress, const StartupEnvironment& environment)
{
    // Holding Shift at start, when the environment can report it, skips reading every contact
    // source.
    if (environment.shiftHeld && environment.shiftHeld())
        return;
    // Each source is read only when its switch is on in the settings; the progress detail names it
    // first and events are handled so it shows.
    if (m_context.settings.value(contactSourceSwitch(ContactSource::Outlook))) {
        progress.setDetail(QStringLiteral("Microsoft Outlook"));
        QCoreApplication::processEvents();
        if (debug())
            m_context.log.write(QStringLiteral("lese Outlook"));
        m_externalContacts->readAtStartup(progress);
    }
    if (m_context.settings.value(contactSourceSwitch(ContactSource::OwnContacts))) {
        progress.setDetail(QStringLiteral("eigene Kontaktdaten"));
        QCoreApplication::processEvents();
        if (debug())
            m_context.log.write(QStringLiteral("lese MDB"));
        if (m_databaseOk) // an unusable database is reported once, after start-up
            m_ownContacts->readAtStartup(progress);
    }
}

void MainWindow::startBackgroundServices()
{
    // Gateway options come from konfig.ini; an unusable endpoint set is logged here and shown in
    // the account panel by checkSender.
    m_gatewayClient =
        std::make_unique<GatewayClient>(GatewayOptions::fromKonfig(m_konfig, m_context.paths), m_context.log.sink());
    if (const GatewayEndpoints& endpoints = m_gatewayClient->options().endpoints; !endpoints.usable())
        m_context.log.write(endpoints.problem + QStringLiteral(" – es wird nichts gesendet"));

    // The proxy lines are written whatever the debug level; the password
    // itself never reaches the log.
    if (!m_konfig.proxyServer.isEmpty()) {
        m_context.log.write(QStringLiteral("Proxy [%1]:[%2]").arg(m_konfig.proxyServer).arg(m_konfig.proxyPort));
    }
    if (!m_konfig.proxyUsername.isEmpty()) {
        m_context.log.write(QStringLiteral("Proxy Benutzer [%1]").arg(m_konfig.proxyUsername));
    }
    if (!m_konfig.proxyPassword.isEmpty()) {
        m_context.log.write(QStringLiteral("Proxy Password gesetzt"));
    }
}

void MainWindow::applyStoredSettings()
{
    // Runs at start-up and again whenever the options controller calls the lambda given in
    // buildOptions.
    m_compose->applyStoredSettings();
    // The history switch: read the history, or delete the stored one.
    m_history->applyHistorySwitch();
}

void MainWindow::checkSender()
{
    // Nothing can be sent to an unusable gateway host; that outranks a
    // missing sender.
    if (m_gatewayClient && !m_gatewayClient->options().endpoints.usable()) {
        setStatusText(StatusPanelId::Account, QStringLiteral("Gateway-Host ungültig"));
        return;
    }
    const QString sender = m_context.settings.value(SettingsKeys::kSenderNr);
    // A sender made only of spaces counts as missing.
    if (sender.trimmed().isEmpty()) {
        setStatusText(StatusPanelId::Account, QStringLiteral("Kein Absender eingetragen"));
        // The way to mend it: a click opens the options.
        m_statusPanels.setLink(StatusPanelId::Account, true);
    } else {
        // A sender is set: the account panel text is cleared.
        setStatusText(StatusPanelId::Account, QString());
    }
}

void MainWindow::setStatusText(StatusPanelId panel, const QString& text)
{
    m_statusPanels.setText(panel, text);
}

void MainWindow::restoreToFront()
{
    // showNormal runs only from the minimised or hidden state, so a maximised window keeps its
    // size; raise and activate always run.
    if (isMinimized() || isHidden())
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::activateFromSecondStart()
{
    if (debug())
        m_context.log.write(QStringLiteral("Aktivierung durch zweiten Programmstart"));
    restoreToFront();
}

void MainWindow::changeEvent(QEvent* event)
{
    // Each time the window becomes active, the send state panel returns to its default text.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        setStatusText(StatusPanelId::SendState, QStringLiteral("Sendestatus"));
        m_statbar->update();
    } else if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray->available()) {
        // Minimised, the program lives in the tray only; where there is no
        // tray the taskbar button must stay.
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
    }
    // The base class still receives every event, including the ones handled above.
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A running job is asked about first; the history (with the recipients
    // the job served) and the window's size and place are stored only for a
    // close that goes ahead.
    if (!m_sendJob->confirmClose()) {
        event->ignore();
        return;
    }
    if (m_updates->busy()) {
        // The update's downloads write into the program folder: they end
        // first.
        m_statusPanels.setText(StatusPanelId::SendState, QStringLiteral("Bitte warten: das Update wird geladen."));
        event->ignore();
        return;
    }
    // Reminders stop before the history is stored and the geometry saved.
    m_reminders->stop();
    m_history->storeOnClose();
    m_context.settings.setValue(SettingsKeys::kMainWindowGeometry, WindowGeometry::saved(*this));
    // Releases the window lock taken in showBeforeTheContacts.
    m_windowLock.reset();
    event->accept();
    // closed is emitted only for a close that went ahead.
    emit closed();
}
