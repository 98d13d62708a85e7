/*
 * Reads and writes which contact sources are used: the two switches come from the per-source
 * switch settings, the chosen folders from the user's file.
 */
#include "contacts/ContactSourceChoice.h"

#include "contacts/ContactSourceSetting.h"
#include "settings/ContactFolderSelection.h"
#include "settings/Settings.h"

ContactSourceChoice ContactSourceChoice::load(const Settings& settings)
{
    ContactSourceChoice choice;
    choice.ownContacts = settings.value(contactSourceSwitch(ContactSource::OwnContacts));
    choice.external = settings.value(contactSourceSwitch(ContactSource::Outlook));
    choice.externalFolders = ContactFolderSelection::load(settings.userFile());
    return choice;
}

bool ContactSourceChoice::save(Settings& settings) const
{
    bool ok = ContactFolderSelection::save(settings.userFile(), externalFolders);
    // &= lets every write run even after one failed, and the result is false if any did.
    ok &= settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), ownContacts);
    // The switch follows the folder list, not the `external` field.
    ok &= settings.setValue(contactSourceSwitch(ContactSource::Outlook), !externalFolders.isEmpty());
    return ok;
}
