/*
 * Connects the search, marketing and reminder commands to their dialogs and passes the contacts a
 * dialog hands over to the address book. Each open method builds its dialog on the stack over the
 * window from the address book's contact tree and runs it through the replaceable runner. When the
 * dialog is accepted, it passes the chosen entry ids to takeFound. takeFound reports in the
 * send-state panel how many of those contacts were left out because they lack the number the
 * current compose mode needs.
 */
#include "shell/ContactSearchController.h"

#include "base/Clock.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/widgets/ContactSearchDialog.h"
#include "contacts/widgets/MarketingDialog.h"
#include "contacts/widgets/ReminderDialog.h"
#include "notify/StatusPanels.h"
#include "shell/AddressBookController.h"
#include "shell/MainCommands.h"

#include <QAction>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;

ContactSearchController::ContactSearchController(AddressBookController& addressBook, MainCommands& commands,
                                                 StatusPanels& statusPanels, const Clock& clock, QWidget* window)
    : QObject(window)
    , m_addressBook(addressBook)
    , m_statusPanels(statusPanels)
    , m_clock(clock)
    , m_window(window)
    , m_runner([](QDialog& dialog) { dialog.exec(); })
{
    // Several commands (menu entry, tool button, tree menu) share one slot, so each of them opens
    // the same dialog.
    for (const Command command : {Command::SearchContact, Command::SearchContactButton, Command::SearchContactInTree})
        connect(commands.action(command), &QAction::triggered, this, &ContactSearchController::openSearch);
    for (const Command command : {Command::MarketingSelection, Command::MarketingSelectionButton})
        connect(commands.action(command), &QAction::triggered, this, &ContactSearchController::openMarketing);
    for (const Command command : {Command::Reminders, Command::RemindersButton})
        connect(commands.action(command), &QAction::triggered, this, &ContactSearchController::openReminders);
}

void ContactSearchController::openSearch()
{
    ContactSearchDialog dialog(m_addressBook.contactTree(), m_window);
    m_runner(dialog);
    if (dialog.result() == QDialog::Accepted)
        takeFound(dialog.chosenEntryIds());
}

void ContactSearchController::openMarketing()
{
    // The marketing and reminder dialogs also get today's date from the injected clock, which lets
    // a test fix the date.
    MarketingDialog dialog(m_addressBook.contactTree(), m_clock.today(), m_window);
    m_runner(dialog);
    if (dialog.result() == QDialog::Accepted)
        takeFound(dialog.chosenEntryIds());
}

void ContactSearchController::openReminders()
{
    ReminderDialog dialog(m_addressBook.contactTree(), m_clock.today(), m_window);
    m_runner(dialog);
    if (dialog.result() == QDialog::Accepted)
        takeFound(dialog.chosenEntryIds());
}

void ContactSearchController::takeFound(const QList<qint32>& entryIds)
{
    // The returned count is the number of ids left out for lacking a number. With zero there is
    // nothing to report, and the status panel keeps its text.
    const int withoutNumber = m_addressBook.takeFoundContacts(entryIds);
    if (withoutNumber == 0)
        return;
    // The mode decides which number the message names. For example, 3 skipped contacts in fax mode
    // give "3 Kontakte ohne Faxnummer wurden nicht übernommen", and exactly one gives the singular
    // sentence.
    const bool fax = m_addressBook.contactTree().composeMode() == ComposeMode::Fax;
    const QString number = fax ? u"Faxnummer"_s : u"Mobilnummer"_s;
    m_statusPanels.setText(StatusPanelId::SendState,
                           withoutNumber == 1
                               ? u"1 Kontakt ohne %1 wurde nicht übernommen"_s.arg(number)
                               : u"%1 Kontakte ohne %2 wurden nicht übernommen"_s.arg(withoutNumber).arg(number));
}
