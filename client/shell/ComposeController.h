#pragma once

#include "base/LogSink.h"
#include "contacts/ComposeMode.h"
#include "gateway/FaxPart.h"
#include "messaging/MessageDraft.h"
#include "messaging/widgets/SendTimeDialog.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class AddressBookController;
class Clock;
class ComposeArea;
class FaxAttachmentGroup;
class MainCommands;
class QAbstractButton;
class QGroupBox;
class QWidget;
class Settings;
class StatusPanels;
class UserPrompts;

// The main window's widgets that the compose area works with; the window
// lays them out.
struct ComposeWidgets
{
    ComposeArea* area = nullptr;
    FaxAttachmentGroup* attachments = nullptr; // shown below the contacts
    QAbstractButton* attachButton = nullptr;   // "Faxanlage"
    QAbstractButton* sendButton = nullptr;
    QGroupBox* contactsGroup = nullptr;
};

// What the compose area needs from the rest of the program.
struct ComposeServices
{
    Settings& settings;
    StatusPanels& statusPanels;
    UserPrompts& prompts;
    const Clock& clock;
    LogSink log;
};

// The message being written: SMS or fax, the texts with their counters, the
// PDF attachments, the send time, and which send commands are offered. The
// send job reads draft() and tells it when it runs.
class ComposeController : public QObject
{
    Q_OBJECT

public:
    // Picks a PDF file; empty when the user chose none.
    using FileChooser = std::function<QString(QWidget* parent)>;

    ComposeController(const ComposeWidgets& widgets, MainCommands& commands, AddressBookController& addressBook,
                      ComposeServices services, QObject* parent = nullptr);

    MessageDraft draft() const;
    ComposeMode mode() const { return m_mode; }
    const QString& sendDate() const { return m_sendDate; }
    int maximumLength() const { return m_maximum; }

    // While a send job runs nothing that changes the message or the mode
    // is offered, and no second send; afterwards the usual rules apply.
    void setJobRunning(bool running);
    bool jobRunning() const { return m_jobRunning; }

    // Empties the SMS text, the fax body and the fax subject; the change
    // handlers run as for the user's own deleting.
    void clearTexts();

    // Applies the stored maximum length and the flash switch (at start-up
    // and after the options dialog).
    void applyStoredSettings();

    // A text block was inserted into the SMS text (so it may be saved
    // again); forgotten when the text becomes empty.
    void setTextBlockInserted(bool inserted) { m_textBlockInserted = inserted; }
    // Replaces the SMS text with a text block's (the change handling runs
    // for the emptying and for the new text, which is not cut to the
    // maximum), counts the block as inserted and shows `caption` over the
    // text until the next edit.
    void insertTextBlock(const QString& text, const QString& caption);

    // Tests answer the dialogs through these.
    void setSendTimeRunner(SendTimeRunner runner) { m_sendTimeRunner = std::move(runner); }
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

public slots:
    void updateSendCommands();
    void switchComposeMode();
    void chooseSendTime();
    // The message goes out at once again (a send time that has passed).
    void clearSendTime();
    void chooseAttachment();
    // Adds the file as a PDF attachment; false when it was refused.
    bool addAttachment(const QString& path);
    void removeSelectedAttachment();
    void clearMessage();
    void pasteFromClipboard();
    // Types a placeholder at the cursor of the SMS text, within its maximum
    // length.
    void insertPlaceholder(const QString& placeholder);

signals:
    void composeModeChanged(ComposeMode mode);
    // The SMS text became empty: no text block counts as inserted.
    void textBlockForgotten();

private:
    void connectSignals();
    void smsTextChanged();
    void faxBodyChanged();
    void applyMode();
    void setSendDate(const QString& sendDate);
    void updateTextCommands();
    void updateAttachmentGroup();
    void showMessageMenu(const QPoint& pos);
    void showAttachmentMenu(const QPoint& pos);
    QWidget* dialogParent() const;

    ComposeWidgets m_widgets;
    MainCommands& m_commands;
    AddressBookController& m_addressBook;
    ComposeServices m_services;

    ComposeMode m_mode = ComposeMode::Sms;
    QString m_sendDate;
    QList<FaxPart> m_attachments; // in the order of the attachment list
    int m_maximum;
    bool m_flashAllowed = false;
    bool m_jobRunning = false;
    bool m_textBlockInserted = false;

    SendTimeRunner m_sendTimeRunner = runSendTimeDialog;
    FileChooser m_fileChooser;
};
