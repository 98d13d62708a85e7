/*
 * Ties the compose area (SMS text, fax subject and body, PDF attachments), the send time and the
 * compose mode to the shared MainCommands actions. Each text change retitles its group with a
 * length caption, refreshes the send-time panel, and recomputes the send commands. Those states
 * come from a MessageDraft snapshot plus the recipient count, the flash permission and the job
 * state. Switching the mode clears the recipients before applyMode relabels the widgets and passes
 * the mode to the address book. While a job runs, setJobRunning locks the fields and most
 * message-changing slots return at once.
 */
#include "shell/ComposeController.h"

#include "base/Clock.h"
#include "base/UserPrompts.h"
#include "messaging/ComposeCaptions.h"
#include "messaging/MessageLength.h"
#include "messaging/PdfAttachment.h"
#include "messaging/Placeholders.h"
#include "messaging/SendCommands.h"
#include "messaging/widgets/ComposeArea.h"
#include "messaging/widgets/FaxAttachmentGroup.h"
#include "messaging/widgets/LimitedTextEdit.h"
#include "notify/StatusPanels.h"
#include "settings/Settings.h"
#include "settings/SettingsKeys.h"
#include "shell/AccessKeys.h"
#include "shell/AddressBookController.h"
#include "shell/MainCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace {

using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

QString choosePdf(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Faxanlage"), QString(),
                                        QStringLiteral("PDF (*.pdf *.PDF)"));
}

} // namespace

// Both send-time actions become checkable so setSendDate can show whether a time is set. The
// attachment group starts hidden, and the three calls after connectSignals give captions, panel
// and command states their first values.
ComposeController::ComposeController(const ComposeWidgets& widgets, MainCommands& commands,
                                     AddressBookController& addressBook, ComposeServices services, QObject* parent)
    : QObject(parent)
    , m_widgets(widgets)
    , m_commands(commands)
    , m_addressBook(addressBook)
    , m_services(std::move(services))
    , m_maximum(MessageLength::kMaximumSms)
    , m_fileChooser(choosePdf)
{
    m_commands.action(Command::SetSendTime)->setCheckable(true);
    m_commands.action(Command::SendTimeButton)->setCheckable(true);
    m_widgets.attachments->hide();
    connectSignals();
    applyMode();
    smsTextChanged();
    faxBodyChanged();
}

void ComposeController::connectSignals()
{
    MainCommands& c = m_commands;
    LimitedTextEdit* sms = m_widgets.area->smsEdit();
    connect(sms, &QPlainTextEdit::textChanged, this, &ComposeController::smsTextChanged);
    connect(m_widgets.area->faxBodyEdit(), &QPlainTextEdit::textChanged, this, &ComposeController::faxBodyChanged);
    connect(sms, &QWidget::customContextMenuRequested, this, &ComposeController::showMessageMenu);
    connect(m_widgets.attachments->list(), &QWidget::customContextMenuRequested, this,
            &ComposeController::showAttachmentMenu);

    connect(c.action(Command::ComposeModeButton), &QAction::triggered, this, &ComposeController::switchComposeMode);
    connect(c.action(Command::SetSendTime), &QAction::triggered, this, &ComposeController::chooseSendTime);
    connect(c.action(Command::SendTimeButton), &QAction::triggered, this, &ComposeController::chooseSendTime);
    connect(c.action(Command::ClearMessage), &QAction::triggered, this, &ComposeController::clearMessage);
    connect(c.action(Command::PasteFromClipboard), &QAction::triggered, this, &ComposeController::pasteFromClipboard);
    // Each insert action is bound to its own placeholder. toString gives the lambda its own copy
    // of the text.
    const struct
    {
        Command command;
        QStringView placeholder;
    } placeholders[] = {
        {Command::InsertFirstName, kFirstNamePlaceholder},
        {Command::InsertLastName, kLastNamePlaceholder},
        {Command::InsertSalutation, kSalutationPlaceholder},
        {Command::InsertMaleEnding, kMaleEndingPlaceholder},
    };
    for (const auto& entry : placeholders) {
        connect(c.action(entry.command), &QAction::triggered, this,
                [this, placeholder = entry.placeholder.toString()] { insertPlaceholder(placeholder); });
    }
    connect(c.action(Command::RemoveFaxAttachment), &QAction::triggered, this,
            &ComposeController::removeSelectedAttachment);
    connect(m_widgets.attachButton, &QAbstractButton::clicked, this, &ComposeController::chooseAttachment);
    // One way to send: the button runs the menu's command.
    QAction* send = c.action(Command::SendMessage);
    // The button only triggers the action, so whatever handles SendMessage also handles the
    // button.
    connect(m_widgets.sendButton, &QAbstractButton::clicked, send, &QAction::trigger);

    // The address book's own command update runs first, ours after it.
    RecipientListModel& list = m_addressBook.recipientList();
    // Three signals lead to one recount; recipient count and job state both feed
    // sendCommandStates.
    connect(&list, &RecipientListModel::listChanged, this, &ComposeController::updateSendCommands);
    connect(&list, &RecipientListModel::cleared, this, &ComposeController::updateSendCommands);
    connect(&m_addressBook, &AddressBookController::recipientsChanged, this, &ComposeController::updateSendCommands);
}

MessageDraft ComposeController::draft() const
{
    MessageDraft draft;
    draft.mode = m_mode;
    draft.smsText = m_widgets.area->smsEdit()->text();
    draft.faxSubject = m_widgets.area->faxSubjectEdit()->text();
    draft.faxBody = m_widgets.area->faxBodyEdit()->text();
    draft.attachments = m_attachments;
    draft.sendDate = m_sendDate;
    return draft;
}

QWidget* ComposeController::dialogParent() const
{
    return m_widgets.area->window();
}

// Example: the maximum drops to 160 while the text measures 170, so the text is cut to 160 and the
// cursor goes to its end. The blocker keeps smsTextChanged from running on the cut, so the caption
// set next, the settings-applied form, is not overwritten by the plain one.
void ComposeController::applyStoredSettings()
{
    Settings& settings = m_services.settings;
    m_maximum = MessageLength::maximumSms(settings.value(SettingsKeys::kSMSlength));
    m_flashAllowed = settings.value(SettingsKeys::kFlashSMSOK);

    // A text longer than the new maximum is cut to it. The caption below
    // is this step's own form, so the change handler stays out of it.
    LimitedTextEdit* sms = m_widgets.area->smsEdit();
    sms->setMaximumLength(m_maximum);
    const QString text = sms->text();
    if (MessageLength::of(text) > m_maximum) {
        const QSignalBlocker blocker(sms);
        sms->setPlainText(MessageLength::cutTo(text, m_maximum));
        sms->moveCursor(QTextCursor::End);
    }
    m_widgets.area->smsGroup()->setTitle(ComposeCaptions::smsSettingsApplied(sms->length(), m_maximum, m_sendDate));

    updateSendCommands();
}

// Only a send date cleared back to empty resets the panel to plain; with a date the tone is left
// to the fax handler. An empty text also forgets an inserted text block.
void ComposeController::smsTextChanged()
{
    const int length = m_widgets.area->smsEdit()->length();
    m_widgets.area->smsGroup()->setTitle(ComposeCaptions::smsText(length, m_maximum, m_sendDate));
    m_services.statusPanels.setText(StatusPanelId::SendTime, ComposeCaptions::sendTimePanel(m_sendDate));
    if (m_sendDate.isEmpty())
        m_services.statusPanels.setTone(StatusPanelId::SendTime, PanelTone::Plain);
    if (length == 0) {
        m_textBlockInserted = false;
        emit textBlockForgotten();
    }
    updateTextCommands();
    updateSendCommands();
}

void ComposeController::faxBodyChanged()
{
    const int length = m_widgets.area->faxBodyEdit()->length();
    m_widgets.area->faxBodyGroup()->setTitle(ComposeCaptions::faxBody(length, m_sendDate));
    // A fax with a send time shows it as an alert.
    m_services.statusPanels.setText(StatusPanelId::SendTime, ComposeCaptions::sendTimePanel(m_sendDate));
    m_services.statusPanels.setTone(StatusPanelId::SendTime,
                                    m_sendDate.isEmpty() ? PanelTone::Plain : PanelTone::Alert);
    updateSendCommands();
}

// Saving a text block needs text that came from a text block, and this action does not depend on a
// running job.
void ComposeController::updateTextCommands()
{
    const bool hasText = !m_widgets.area->smsEdit()->document()->isEmpty();
    m_commands.action(Command::ClearMessage)->setEnabled(hasText && !m_jobRunning);
    m_commands.action(Command::SaveTextBlock)->setEnabled(hasText && m_textBlockInserted);
}

void ComposeController::updateSendCommands()
{
    const MessageDraft current = draft();
    const SendCommandStates states =
        sendCommandStates({current, m_addressBook.recipientList().count(), m_flashAllowed, m_jobRunning});
    m_widgets.sendButton->setEnabled(states.send);
    m_commands.action(Command::SendMessage)->setEnabled(states.send);
    m_commands.action(Command::SendFlashMessage)->setEnabled(states.flash);
}

// The recipients are cleared before the mode flips, because the list holds numbers of one mode
// only.
void ComposeController::switchComposeMode()
{
    if (m_jobRunning)
        return;
    // The list holds numbers of one mode only.
    m_addressBook.clearRecipients();
    m_mode = m_mode == ComposeMode::Sms ? ComposeMode::Fax : ComposeMode::Sms;
    // The saved-list menus follow the mode through composeModeChanged.
    applyMode();
    emit composeModeChanged(m_mode);
}

// Example: in SMS mode the mode button reads "FAX" and the send button reads "SMS Nachricht
// versenden...".
void ComposeController::applyMode()
{
    MainCommands& c = m_commands;
    const bool fax = m_mode == ComposeMode::Fax;
    // The button names the mode it switches to.
    const QString other = fax ? QStringLiteral("SMS") : QStringLiteral("FAX");
    QAction* modeButton = c.action(Command::ComposeModeButton);
    modeButton->setText(other);
    modeButton->setToolTip(other);
    modeButton->setStatusTip(other);
    m_widgets.sendButton->setText(fax ? QStringLiteral("FAX Nachricht versenden...")
                                      : QStringLiteral("SMS Nachricht versenden..."));
    m_widgets.area->showMode(m_mode);
    m_widgets.contactsGroup->setTitle(fax ? QStringLiteral("FAX-Kontakte") : QStringLiteral("SMS-Kontakte"));
    m_widgets.attachButton->setVisible(fax);
    updateAttachmentGroup();
    // The tree shows the contacts with a number for the mode, recounted.
    m_addressBook.setComposeMode(m_mode);
    updateSendCommands();
}

// Shown only in fax mode with at least one item. Switching to SMS hides the attachments but keeps
// m_attachments.
void ComposeController::updateAttachmentGroup()
{
    const bool show = m_mode == ComposeMode::Fax && m_widgets.attachments->list()->count() > 0;
    m_widgets.attachments->setVisible(show);
}

// A cancelled dialog sets an empty date, so cancelling also removes a time chosen earlier.
void ComposeController::chooseSendTime()
{
    // The status bar's send-time panel asks for it too, also during a job.
    if (m_jobRunning)
        return;
    SendTimeDialog dialog(m_services.clock, m_services.prompts, dialogParent());
    const bool chosen = m_sendTimeRunner(dialog) == QDialog::Accepted;
    setSendDate(chosen ? dialog.value() : QString());
}

void ComposeController::clearSendTime()
{
    setSendDate(QString());
}

// In SMS mode only the fax caption is refreshed, without faxBodyChanged, so the panel does not get
// the alert tone that belongs to a fax.
void ComposeController::setSendDate(const QString& sendDate)
{
    m_sendDate = sendDate;
    const bool chosen = !sendDate.isEmpty();
    m_commands.action(Command::SetSendTime)->setChecked(chosen);
    m_commands.action(Command::SendTimeButton)->setChecked(chosen);
    smsTextChanged();
    // The fax caption shows the time too; the red panel belongs to a fax.
    if (m_mode == ComposeMode::Fax)
        faxBodyChanged();
    else
        m_widgets.area->faxBodyGroup()->setTitle(
            ComposeCaptions::faxBody(m_widgets.area->faxBodyEdit()->length(), m_sendDate));
}

void ComposeController::chooseAttachment()
{
    const QString path = m_fileChooser(dialogParent());
    if (!path.isEmpty())
        addAttachment(path);
}

// The decoded sizes of the parts already attached are summed and passed to read, so a refusal can
// take the total into account. A refusal is shown and nothing is added. m_attachments and the list
// rows are appended together and stay index-parallel, which removeSelectedAttachment relies on.
bool ComposeController::addAttachment(const QString& path)
{
    qint64 attached = 0;
    for (const FaxPart& part : m_attachments)
        attached += PdfAttachment::decodedSize(part);
    const PdfAttachment::Result result = PdfAttachment::read(path, attached);
    if (!result.refusal.isEmpty()) {
        m_services.prompts.showError(result.refusal);
        return false;
    }
    if (!result.logLine.isEmpty() && m_services.log)
        m_services.log(result.logLine);
    m_attachments.append(*result.part);
    m_widgets.attachments->list()->addItem(result.part->pdfName);
    updateAttachmentGroup();
    updateSendCommands();
    return true;
}

// Acts only with exactly one selected item; the same row index is removed from the list widget and
// from m_attachments.
void ComposeController::removeSelectedAttachment()
{
    QListWidget* list = m_widgets.attachments->list();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.size() != 1 || m_jobRunning)
        return;
    const int row = list->row(selected.first());
    delete list->takeItem(row);
    m_attachments.removeAt(row);
    updateAttachmentGroup();
    updateSendCommands();
}

void ComposeController::clearMessage()
{
    if (!m_jobRunning)
        m_widgets.area->smsEdit()->clear();
}

// A clipboard holding only whitespace is ignored.
void ComposeController::pasteFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (m_jobRunning || text.trimmed().isEmpty())
        return;
    // Taken whole, even beyond the maximum length.
    m_widgets.area->smsEdit()->appendUnlimited(text);
}

void ComposeController::insertPlaceholder(const QString& placeholder)
{
    if (!m_jobRunning)
        m_widgets.area->smsEdit()->insertTyped(placeholder);
}

// clear makes smsTextChanged reset m_textBlockInserted, so the flag is set only after the new text
// is in. The caption's '&' characters are doubled so the group title shows them instead of making
// one an access key, and this title replaces the length caption the text change just set.
void ComposeController::insertTextBlock(const QString& text, const QString& caption)
{
    if (m_jobRunning)
        return;
    LimitedTextEdit* sms = m_widgets.area->smsEdit();
    sms->clear();
    sms->setPlainText(text);
    sms->moveCursor(QTextCursor::End);
    m_textBlockInserted = true;
    updateTextCommands();
    QString title = caption;
    m_widgets.area->smsGroup()->setTitle(title.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

// Unlike the slots above, this clears all three fields even while a job runs.
void ComposeController::clearTexts()
{
    m_widgets.area->smsEdit()->clear();
    m_widgets.area->faxBodyEdit()->clear();
    m_widgets.area->faxSubjectEdit()->clear();
}

// The popup is deleted when it closes. Its program entries are the Message menu's own actions,
// added without being owned by the popup, so they and their states survive. Entries without an
// access key get one before the popup shows.
void ComposeController::showMessageMenu(const QPoint& pos)
{
    const bool clipboardText = !QGuiApplication::clipboard()->text().trimmed().isEmpty();
    m_commands.action(Command::PasteFromClipboard)->setEnabled(clipboardText && !m_jobRunning);
    LimitedTextEdit* sms = m_widgets.area->smsEdit();
    // The edit's own entries (undo, clipboard, selection) as every text
    // field offers them, then the program's, which keep their states.
    QMenu* popup = sms->createStandardContextMenu();
    popup->setObjectName(QStringLiteral("messagePopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->addSeparator();
    popup->addActions(m_commands.menu(Menu::Message)->actions());
    assignAccessKeys(popup);
    popup->popup(sms->viewport()->mapToGlobal(pos));
}

// The remove entry is visible only while an attachment is selected.
void ComposeController::showAttachmentMenu(const QPoint& pos)
{
    QListWidget* list = m_widgets.attachments->list();
    m_commands.action(Command::RemoveFaxAttachment)->setVisible(!list->selectedItems().isEmpty());
    m_commands.menu(Menu::FaxAttachments)->popup(list->viewport()->mapToGlobal(pos));
}

// Text and send commands are recomputed with the new job state, so Clear and Send follow the lock
// at once.
void ComposeController::setJobRunning(bool running)
{
    // The send job locks the commands that change the message; the fields
    // themselves are locked here.
    m_jobRunning = running;
    const bool free = !running;
    m_widgets.area->smsEdit()->setEnabled(free);
    m_widgets.area->faxSubjectEdit()->setEnabled(free);
    m_widgets.area->faxBodyEdit()->setEnabled(free);
    m_widgets.attachments->list()->setEnabled(free);
    m_widgets.attachButton->setEnabled(free);
    updateTextCommands();
    updateSendCommands();
}
