/*
 * Limits user input to a maximum length measured by MessageLength. Key presses, input-method
 * commits, pastes and drops all pass through fitting(), which works out how much new text fits
 * once the current selection is replaced. Typed keys and insertTyped take the whole text or
 * nothing, while input-method and pasted text is cut to the room left. appendUnlimited writes
 * through a cursor of its own, so it skips these checks.
 */
#include "messaging/widgets/LimitedTextEdit.h"

#include "messaging/MessageLength.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

LimitedTextEdit::LimitedTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

int LimitedTextEdit::length() const
{
    // Counts the normalized text, so that the length agrees with what text() returns.
    return MessageLength::of(text());
}

QString LimitedTextEdit::text() const
{
    // toRawText keeps characters such as the no-break space, but block and line breaks come out as
    // U+2029 and U+2028; both are turned into '\n'.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw;
}

void LimitedTextEdit::appendUnlimited(const QString& text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

bool LimitedTextEdit::insertTyped(const QString& text)
{
    if (isReadOnly() || !fitsWhole(text))
        return false;
    insertPlainText(text);
    ensureCursorVisible();
    return true;
}

QString LimitedTextEdit::fitting(const QString& text) const
{
    // Example: with a maximum of 160, a length of 150 and 5 selected, room is 160 - 145 = 15, so
    // 20 pasted characters are cut to 15. Room is zero or below when program-appended text already
    // exceeds the maximum, and then nothing fits.
    const int selected = MessageLength::of(textCursor().selectedText());
    const int room = m_maximum - (length() - selected);
    return room <= 0 ? QString() : MessageLength::cutTo(text, room);
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Keys that type something: printable text, Enter (a line break).
    QString typed = event->text();
    // Enter's event text is a carriage return, so it is counted as the '\n' that gets inserted.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        typed = QStringLiteral("\n");
    // Control and Meta combinations are shortcuts, not typing. Non-printable keys such as
    // Backspace are never held back, so deleting always works.
    const bool types = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0).isSurrogate() || typed == u"\n")
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (types && !fitsWhole(typed)) {
        // Accepting the event swallows the key, so nothing is inserted and it does not propagate
        // to the parent.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty()) {
        const QString fits = fitting(commit);
        if (fits != commit) {
            // Keeps the same preedit and attributes, but carries only the part of the commit that
            // fits, over the same replacement range.
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(fits, event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&cut);
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Non-text data is left to the base class unchanged.
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString fits = fitting(source->text());
    // Nothing fits: the paste or drop is dropped silently.
    if (fits.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    // insertText replaces the selection, which fitting() already counted as freed room.
    cursor.insertText(fits);
    setTextCursor(cursor);
    ensureCursorVisible();
}
