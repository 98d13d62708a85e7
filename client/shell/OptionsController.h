#pragma once

#include "contacts/ComposeMode.h"
#include "settings/widgets/OptionsDialog.h"

#include <QObject>
#include <QPointer>

#include <functional>

class AddressBookController;
class MainCommands;
class OwnContactsController;
class Settings;
class UserPrompts;

// "Optionen": opens the options dialog from the stored settings and, on OK,
// stores what it shows and applies it to the window: message length and
// history at once, the sender check, and the contact sources by reading the
// contact tree again where their choice changed.
class OptionsController : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Settings& settings;
        UserPrompts& prompts;
        AddressBookController& addressBook;
        std::function<OwnContactsController*()> ownContacts; // created during start-up
        std::function<ComposeMode()> composeMode;
        std::function<void()> applyStoredSettings;
        std::function<void()> checkSender;
        QWidget* dialogParent;
    };
    // Shows the dialog modally; tests work it instead.
    using DialogRunner = std::function<void(OptionsDialog& dialog)>;

    OptionsController(Parts parts, MainCommands& commands, QObject* parent = nullptr);

    void setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }
    // Lists the external store's folders; without one, no store is found.
    void setFolderLister(ContactFolderLister lister) { m_lister = std::move(lister); }
    // Reads the external store into the tree.
    void setExternalReader(std::function<void()> reader) { m_readExternal = std::move(reader); }

public slots:
    void open(OptionsPage page = OptionsPage::UserData);

private:
    bool apply(const OptionsDialogResult& result);
    void applyContactSources(const ContactSourcesChoice& choice);

    Parts m_parts;
    DialogRunner m_runner;
    ContactFolderLister m_lister;
    std::function<void()> m_readExternal;
};
