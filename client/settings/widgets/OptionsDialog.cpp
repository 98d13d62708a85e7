/*
 * Builds a stack of settings pages with a tool bar and a menu to switch between them, and fills
 * the first three pages at once from the given values. The contact and MailToSMS pages are filled
 * only when first shown. OK gathers the pages into an OptionsDialogResult, leaving out those two
 * pages if they were never filled, and hands it to the applier. OptionsPage, the order in
 * buildPages and the stack index must stay in step, because showPage and currentPage convert
 * between them with a plain cast.
 */
#include "settings/widgets/OptionsDialog.h"

#include "base/widgets/ThemeIcon.h"
#include "settings/widgets/ContactSourcesPage.h"
#include "settings/widgets/IsdnPage.h"
#include "settings/widgets/MailToSmsPage.h"
#include "settings/widgets/MessagesPage.h"
#include "settings/widgets/PreferencesPage.h"
#include "settings/widgets/UserDataPage.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One tool bar and menu entry. icons holds theme icon names handed to themeIcon, and reachable
// hides the entry without removing its page.
struct PageEntry
{
    OptionsPage page;
    const char* caption;
    std::initializer_list<const char*> icons;
    bool reachable;
};

// MailToSms has no entry, so only showPage reaches it, and pageAction returns null for it.
const PageEntry kPageEntries[] = {
    {OptionsPage::UserData, "&Benutzerdaten", {"system-users", "user-identity"}, true},
    {OptionsPage::Preferences, "&Einstellungen", {"preferences-system"}, true},
    {OptionsPage::Messages, "&Nachrichten", {"internet-mail", "mail-message-new"}, true},
    {OptionsPage::Isdn, "ISDN-Monitor", {"phone"}, false},
    {OptionsPage::ContactSources, "&Kontakte", {"x-office-address-book", "address-book-new"}, true},
};

} // namespace

OptionsDialog::OptionsDialog(const OptionsDialogValues& values, ContactFolderLister lister, Applier applier,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_values(values)
    , m_applier(std::move(applier))
{
    setWindowTitle(QStringLiteral(" Optionen"));
    // buildPageSelection creates the dialog's layout, which the constructor later fetches with
    // layout(). buildPages must run first, because the connect to m_contactSources needs that
    // page.
    buildPages(std::move(lister));
    buildPageSelection();

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_listFolders = new QPushButton(QStringLiteral("Kontakte-&Ordner neu einlesen"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &OptionsDialog::applyAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_listFolders, &QPushButton::clicked, this, &OptionsDialog::listStoreFolders);
    connect(m_contactSources, &ContactSourcesPage::currentNodeChanged, this, &OptionsDialog::updateListFoldersButton);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_listFolders);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    m_userData->load(m_values.user);
    m_preferences->load(m_values.user);
    m_messages->load(m_values.user);
    // showPage sets the visibility of the list-folders button, so the buttons must exist before
    // this call.
    showPage(OptionsPage::UserData);
    // A fixed frame, sized for the largest page.
    setFixedSize(sizeHint().expandedTo(QSize(520, 420)));
}

void OptionsDialog::buildPages(ContactFolderLister lister)
{
    m_pages = new QStackedWidget(this);
    m_userData = new UserDataPage(m_pages);
    m_preferences = new PreferencesPage(m_pages);
    m_messages = new MessagesPage(m_pages);
    m_contactSources = new ContactSourcesPage(std::move(lister), m_pages);
    m_mailToSms = new MailToSmsPage(m_pages);
    m_pages->addWidget(m_userData);
    m_pages->addWidget(m_preferences);
    m_pages->addWidget(m_messages);
    m_pages->addWidget(new IsdnPage(m_pages));
    m_pages->addWidget(m_contactSources);
    m_pages->addWidget(m_mailToSms);
}

void OptionsDialog::buildPageSelection()
{
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(QStringLiteral("Sei&ten"));
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(32, 32));
    // The group is exclusive, so checking one page action unchecks the others.
    auto* group = new QActionGroup(this);
    for (const PageEntry& entry : kPageEntries) {
        auto* action = new QAction(themeIcon(entry.icons), QString::fromUtf8(entry.caption), this);
        action->setCheckable(true);
        // Alt and the underlined letter, as the menu entry has it.
        action->setShortcut(QKeySequence::mnemonic(action->text()));
        action->setVisible(entry.reachable);
        // The page value is kept in the action's data so that pageAction can find the action
        // again.
        action->setData(int(entry.page));
        group->addAction(action);
        toolBar->addAction(action);
        menu->addAction(action);
        connect(action, &QAction::triggered, this, [this, page = entry.page] { showPage(page); });
        m_pageActions.append(action);
    }
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);
}

QAction* OptionsDialog::pageAction(OptionsPage page) const
{
    for (QAction* action : m_pageActions) {
        if (OptionsPage(action->data().toInt()) == page)
            return action;
    }
    return nullptr;
}

void OptionsDialog::showPage(OptionsPage page)
{
    // The stack index equals the enum value, which holds only while buildPages adds the pages in
    // enum order.
    m_pages->setCurrentIndex(int(page));
    if (QAction* action = pageAction(page))
        action->setChecked(true);
    m_listFolders->setVisible(page == OptionsPage::ContactSources);
    // The wait cursor covers the first fill; later visits keep what the user ticked.
    if (page == OptionsPage::ContactSources && !m_contactSources->isFilled()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_contactSources->fill(m_values.ownContacts, m_values.externalFolders);
        QApplication::restoreOverrideCursor();
    }
    // Loaded only once, so a later visit keeps what the user changed.
    if (page == OptionsPage::MailToSms && !m_mailToSms->isLoaded())
        m_mailToSms->load(m_values.mailToSms);
    updateListFoldersButton();
}

OptionsPage OptionsDialog::currentPage() const
{
    return OptionsPage(m_pages->currentIndex());
}

void OptionsDialog::updateListFoldersButton()
{
    // Does nothing while the button has not been created.
    if (m_listFolders)
        m_listFolders->setEnabled(m_contactSources->canListStoreFolders());
}

void OptionsDialog::listStoreFolders()
{
    // The button stays disabled while the store is listed. updateListFoldersButton then enables it
    // only if the current selection still allows listing.
    m_listFolders->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_contactSources->listStoreFolders();
    QApplication::restoreOverrideCursor();
    updateListFoldersButton();
}

OptionsDialogResult OptionsDialog::result() const
{
    // The three always-loaded pages write their own fields into one UserOptions; any field none of
    // them writes keeps its default value.
    OptionsDialogResult result;
    m_userData->store(result.user);
    m_preferences->store(result.user);
    m_messages->store(result.user);
    // A page that was never opened leaves its optional empty, so the result carries nothing for
    // it.
    if (m_mailToSms->isLoaded())
        result.mailToSms = m_mailToSms->options();
    if (m_contactSources->isFilled())
        result.contactSources = m_contactSources->choice();
    return result;
}

void OptionsDialog::applyAndClose()
{
    // While the sources are read again, neither button can be pressed.
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    // A missing applier counts as accepted; the call runs while both buttons are disabled.
    const bool applied = !m_applier || m_applier(result());
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
    // The buttons are enabled again before this point, so a refused result leaves a usable dialog.
    if (applied)
        accept();
}
