#pragma once

#include <QPlainTextEdit>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;

// A plain text edit that takes typed, pasted and dropped text only up to a
// maximum length, counted as the gateway counts it (a line break as two).
// Text set by the program (appendUnlimited, setPlainText) is not limited.
class LimitedTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit LimitedTextEdit(QWidget* parent = nullptr);

    int maximumLength() const { return m_maximum; }
    void setMaximumLength(int maximum) { m_maximum = maximum; }
    int length() const;
    // The text as typed: line breaks as '\n', every other character kept
    // (toPlainText would turn a no-break space into a blank).
    QString text() const;

    // Adds the text at the end, beyond the maximum if need be; the change
    // handlers run as for typing.
    void appendUnlimited(const QString& text);
    // Puts the text at the cursor in place of the selection, as typing it
    // would, and only when the whole of it fits the maximum length; false
    // when it does not.
    bool insertTyped(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How much of the text fits in place of the selection.
    QString fitting(const QString& text) const;
    bool fitsWhole(const QString& text) const { return fitting(text) == text; }

    int m_maximum = 0;
};
