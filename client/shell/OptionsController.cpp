#include "shell/OptionsController.h"

#include "base/UserPrompts.h"
#include "contacts/ContactSourceChoice.h"
#include "contacts/ContactSourceSetting.h"
#include "contacts/ContactTreeModel.h"
#include "settings/Settings.h"
#include "shell/AddressBookController.h"
#include "shell/MainCommands.h"
#include "shell/OwnContactsController.h"

#include <QAction>

namespace {

const QString kNotSaved = QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.");

} // namespace

OptionsController::OptionsController(Parts parts, MainCommands& commands, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_runner([](OptionsDialog& dialog) { dialog.exec(); })
{
    connect(commands.action(MainCommands::Command::Options), &QAction::triggered, this, [this] { open(); });
}

void OptionsController::open(OptionsPage page)
{
    // Every opening starts from what is stored now.
    OptionsDialogValues values;
    values.user = UserOptions::load(m_parts.settings);
    values.mailToSms = MailToSmsOptions::load(m_parts.settings);
    const ContactSourceChoice sources = ContactSourceChoice::load(m_parts.settings);
    values.ownContacts = sources.ownContacts;
    values.externalFolders = sources.externalFolders;

    OptionsDialog dialog(
        values, m_lister, [this](const OptionsDialogResult& result) { return apply(result); }, m_parts.dialogParent);
    dialog.showPage(page);
    m_runner(dialog);
}

bool OptionsController::apply(const OptionsDialogResult& result)
{
    // Everything is checked before the first value is written, so that a
    // refused value never leaves half of the settings stored.
    if (const QString refusal = result.user.refusal(m_parts.settings); !refusal.isEmpty()) {
        m_parts.prompts.showError(refusal);
        return false;
    }
    if (!result.user.save(m_parts.settings)) {
        m_parts.prompts.showError(kNotSaved);
        return false;
    }
    m_parts.applyStoredSettings();
    // Values of a page the user never saw are left as they are stored.
    if (result.mailToSms)
        result.mailToSms->save(m_parts.settings);
    m_parts.checkSender();
    if (result.contactSources) {
        applyContactSources(*result.contactSources);
    } else {
        // The own contacts' switch is stored as it stands, so that it no
        // longer rests on its default; nothing is read again.
        const SwitchSetting& own = contactSourceSwitch(ContactSource::OwnContacts);
        m_parts.settings.setValue(own, m_parts.settings.value(own));
    }
    return true;
}

void OptionsController::applyContactSources(const ContactSourcesChoice& choice)
{
    ContactSourceChoice stored;
    stored.ownContacts = choice.ownContacts;
    stored.externalFolders = choice.externalFolders;
    if (!stored.save(m_parts.settings))
        m_parts.prompts.showError(kNotSaved);

    AddressBookController& addressBook = m_parts.addressBook;
    ContactTreeModel& tree = addressBook.contactTree();
    if (choice.externalClicked || choice.ownContactsClicked)
        addressBook.clearRecipients();

    if (choice.externalFolders.isEmpty()) {
        tree.removeSourceRoot(ContactSource::Outlook);
    } else if (choice.externalClicked) {
        tree.removeSourceRoot(ContactSource::Outlook);
        if (m_readExternal)
            m_readExternal();
    }

    if (!choice.ownContacts) {
        tree.removeSourceRoot(ContactSource::OwnContacts);
    } else if (choice.ownContactsClicked) {
        if (OwnContactsController* own = m_parts.ownContacts())
            own->synchronize();
    }
    addressBook.setComposeMode(m_parts.composeMode());
    addressBook.refreshCommandStates();
}
