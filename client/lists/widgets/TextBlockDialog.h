#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TextBlocks;
class UserPrompts;

// "Textbaustein erfassen": stores a new text block from a name (at most 30
// characters) and a text (at most 918, a line break counting as two). The
// text's group counts the characters; OK needs a name and a text that are
// more than blanks. A refusal or a database error is shown and the dialog
// stays open with what was typed. Controls: "nameEdit", "textGroup",
// "textEdit", "okButton", "cancelButton".
class TextBlockDialog : public QDialog
{
    Q_OBJECT

public:
    TextBlockDialog(TextBlocks& blocks, UserPrompts& prompts, QWidget* parent = nullptr);

    // The OK rule: both fields hold more than blanks and control characters.
    static bool okAllowed(const QString& name, const QString& text);
    // The caption of the text's group for a text of this length.
    static QString textCaption(int length);

    QString name() const;
    // The text as typed, line breaks as '\n'.
    QString text() const;

public slots:
    // "OK": checks both fields, stores the block and closes; otherwise says
    // why and stays open.
    void store();

private:
    struct Change
    {
        int position = 0;
        int added = 0;
    };

    void textChanged();
    void updateOk();

    TextBlocks& m_blocks;
    UserPrompts& m_prompts;
    QLineEdit* m_nameEdit;
    QGroupBox* m_textGroup;
    QPlainTextEdit* m_textEdit;
    QPushButton* m_okButton;
    Change m_lastChange;
};
