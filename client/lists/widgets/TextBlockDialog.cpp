/*
 * Collects a name and a text for a new text block and stores them through TextBlocks on OK. The
 * line edit's maxLength keeps the name within its limit. The text limit is kept by textChanged,
 * which reads m_lastChange (set by the document's contentsChange handler for the same edit) and
 * cuts back only the part just inserted. Each text change refreshes the group caption and the OK
 * state, while a name change refreshes only OK. store repeats the emptiness checks and gives a
 * message for each, so it also works when it is called directly.
 */
#include "lists/widgets/TextBlockDialog.h"

#include "base/UserPrompts.h"
#include "base/widgets/DialogButtons.h"
#include "base/widgets/WindowTitleFit.h"
#include "lists/TextBlocks.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The document's raw text separates blocks with U+2029 and soft breaks with U+2028; both become
// '\n', so counting and storing see only one kind of break.
QString withLineBreaks(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');
    return raw;
}

// The longest start of the text that takes at most `room` characters as the
// counter counts them, never ending in half of an emoji.
QString fitting(const QString& text, int room)
{
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const QChar c = text.at(end);
        // A high surrogate that has a unit after it is taken as a pair of two units. A lone high
        // surrogate at the very end counts as one.
        const qsizetype units = c.isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        // A '\n' costs two, a pair costs two, and anything else costs one. For "a\nb", room 3
        // keeps "a\n" and room 2 keeps only "a".
        const int cost = c == u'\n' ? 2 : int(units);
        // The loop stops at the first character that no longer fits, so the result is always a
        // prefix of the text.
        if (used + cost > room)
            break;
        used += cost;
        end += units;
    }
    return text.left(end);
}

} // namespace

TextBlockDialog::TextBlockDialog(TextBlocks& blocks, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_blocks(blocks)
    , m_prompts(prompts)
{
    setObjectName(u"textBlockDialog"_s);
    setWindowTitle(u"Textbaustein erfassen"_s);

    auto* nameGroup = new QGroupBox(u" Bezeichnung "_s, this);
    nameGroup->setObjectName(u"nameGroup"_s);
    m_nameEdit = new QLineEdit(nameGroup);
    m_nameEdit->setObjectName(u"nameEdit"_s);
    m_nameEdit->setAccessibleName(u"Bezeichnung"_s);
    // The limit counts UTF-16 code units, as QLineEdit does.
    m_nameEdit->setMaxLength(TextBlocks::kNameFieldLength);
    auto* nameLayout = new QVBoxLayout(nameGroup);
    nameLayout->addWidget(m_nameEdit);

    m_textGroup = new QGroupBox(u" Textbaustein "_s, this);
    m_textGroup->setObjectName(u"textGroup"_s);
    m_textEdit = new QPlainTextEdit(m_textGroup);
    m_textEdit->setObjectName(u"textEdit"_s);
    m_textEdit->setAccessibleName(u"Textbaustein"_s);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus to the next control instead of inserting a tab character.
    m_textEdit->setTabChangesFocus(true);
    auto* textLayout = new QVBoxLayout(m_textGroup);
    textLayout->addWidget(m_textEdit);

    const DialogButtons buttons = DialogButtons::create(this);
    m_okButton = buttons.ok;
    m_okButton->setDefault(true);
    // Both fields start empty, so OK starts disabled; updateOk enables it once both fields hold
    // more than blanks.
    m_okButton->setEnabled(false);
    QPushButton* cancelButton = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameGroup);
    // The stretch factor 1 gives any extra height to the text group.
    layout->addWidget(m_textGroup, 1);
    layout->addWidget(buttons.box);
    WindowTitleFit::apply(*this);
    resize(440, 320);

    connect(m_nameEdit, &QLineEdit::textChanged, this, &TextBlockDialog::updateOk);
    // Records where the latest edit happened and how many characters it added; the count of
    // removed characters is not used.
    connect(m_textEdit->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        m_lastChange = {position, added};
    });
    // textChanged reads the range that the contentsChange handler recorded for this same edit.
    connect(m_textEdit, &QPlainTextEdit::textChanged, this, &TextBlockDialog::textChanged);
    connect(m_okButton, &QPushButton::clicked, this, &TextBlockDialog::store);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TextBlockDialog::okAllowed(const QString& name, const QString& text)
{
    return !TextBlocks::trimmed(name).isEmpty() && !TextBlocks::trimmed(text).isEmpty();
}

QString TextBlockDialog::textCaption(int length)
{
    // For example, length 12 gives " Textbaustein 12 / N ", where N is kTextFieldLength.
    return u" Textbaustein "_s + QString::number(length) + u" / "_s + QString::number(TextBlocks::kTextFieldLength)
           + u' ';
}

QString TextBlockDialog::name() const
{
    return m_nameEdit->text();
}

QString TextBlockDialog::text() const
{
    return withLineBreaks(m_textEdit->document()->toRawText());
}

void TextBlockDialog::textChanged()
{
    // Whatever brought the text beyond the limit (typing, pasting,
    // dropping) is taken back to what still fits.
    const int excess = TextBlocks::length(text()) - TextBlocks::kTextFieldLength;
    // Only an edit that added characters is cut back. A deletion that still leaves the text over
    // the limit simply updates the caption.
    if (excess > 0 && m_lastChange.added > 0) {
        QTextDocument* document = m_textEdit->document();
        // A whole new text is reported with the closing block end as well.
        const int end = std::min(m_lastChange.position + m_lastChange.added, document->characterCount() - 1);
        QTextCursor cursor(document);
        cursor.setPosition(m_lastChange.position);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // selectedText reports block breaks as U+2029, so they are converted to '\n' to be counted
        // by the same rules as text().
        const QString added = withLineBreaks(cursor.selectedText());
        m_lastChange = {};
        // The room is the added text's length minus the excess. With a limit of 918 and a text of
        // 930 after pasting 20 characters, the excess is 12 and the room is 8, so only the first 8
        // counted characters of the paste stay. This insert emits contentsChange and textChanged
        // again, and that nested call updates the caption and OK.
        cursor.insertText(fitting(added, TextBlocks::length(added) - excess));
        // Puts the caret right after the kept text.
        m_textEdit->setTextCursor(cursor);
        return; // the change just made has updated the caption
    }
    m_textGroup->setTitle(textCaption(TextBlocks::length(text())));
    updateOk();
}

void TextBlockDialog::updateOk()
{
    m_okButton->setEnabled(okAllowed(name(), text()));
}

void TextBlockDialog::store()
{
    // Repeats okAllowed's check field by field, so each empty field gets its own message.
    if (TextBlocks::trimmed(name()).isEmpty()) {
        m_prompts.showError(u"Sie haben keine Bezeichnung für den Textbaustein angegeben"_s);
        return;
    }
    if (TextBlocks::trimmed(text()).isEmpty()) {
        m_prompts.showError(u"Sie haben keine Text für den Textbaustein angegeben"_s);
        return;
    }
    // Stored as typed, blanks and all.
    if (!m_blocks.create(name(), text())) {
        m_prompts.showError(m_blocks.lastError());
        return;
    }
    accept();
}
