#pragma once

#include "settings/MailToSmsOptions.h"
#include "settings/UserOptions.h"
#include "settings/widgets/ContactSourcesPage.h"

#include <QDialog>

#include <functional>
#include <optional>

class ContactSourcesPage;
class MailToSmsPage;
class MessagesPage;
class PreferencesPage;
class QAction;
class QPushButton;
class QStackedWidget;
class UserDataPage;

// The pages in the order the dialog holds them.
enum class OptionsPage { UserData, Preferences, Messages, Isdn, ContactSources, MailToSms };

// What the dialog shows when it opens.
struct OptionsDialogValues
{
    UserOptions user;
    MailToSmsOptions mailToSms;
    bool ownContacts = false;
    QStringList externalFolders;
};

// What OK hands over: the pages the user never opened give nothing.
struct OptionsDialogResult
{
    UserOptions user;
    std::optional<MailToSmsOptions> mailToSms;
    std::optional<ContactSourcesChoice> contactSources;
};

// " Optionen": the stored settings on pages chosen from a tool bar and a
// menu. OK hands the values to the applier; the dialog closes only when it
// took them, and stays open with everything typed when it refused them.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    using Applier = std::function<bool(const OptionsDialogResult&)>;

    OptionsDialog(const OptionsDialogValues& values, ContactFolderLister lister, Applier applier,
                  QWidget* parent = nullptr);

    void showPage(OptionsPage page);
    OptionsPage currentPage() const;
    // The tool button (and its menu twin) that selects a page; hidden ones
    // included.
    QAction* pageAction(OptionsPage page) const;

    OptionsDialogResult result() const;

    UserDataPage* userDataPage() const { return m_userData; }
    PreferencesPage* preferencesPage() const { return m_preferences; }
    MessagesPage* messagesPage() const { return m_messages; }
    ContactSourcesPage* contactSourcesPage() const { return m_contactSources; }
    MailToSmsPage* mailToSmsPage() const { return m_mailToSms; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* listFoldersButton() const { return m_listFolders; }

private:
    void buildPages(ContactFolderLister lister);
    void buildPageSelection();
    void applyAndClose();
    void listStoreFolders();
    void updateListFoldersButton();

    OptionsDialogValues m_values;
    Applier m_applier;
    QStackedWidget* m_pages = nullptr;
    UserDataPage* m_userData = nullptr;
    PreferencesPage* m_preferences = nullptr;
    MessagesPage* m_messages = nullptr;
    ContactSourcesPage* m_contactSources = nullptr;
    MailToSmsPage* m_mailToSms = nullptr;
    QList<QAction*> m_pageActions;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_listFolders = nullptr;
};
