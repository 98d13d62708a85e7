/*
 * A dialog for typing one recipient by hand: a name, which starts filled in, and a number. The
 * number field is guarded twice. An event filter drops key presses that would type anything but
 * digits or '+'. The NumberCharacters validator strips the same characters from text that arrives
 * any other way. OK is enabled only while both fields hold text, and focusing Cancel makes Cancel
 * the default button. enterNumberManually runs the dialog through a runner and passes an accepted
 * number to the recipient list.
 */
#include "contacts/widgets/ManualEntryDialog.h"

#include "base/NumberRules.h"
#include "base/widgets/DialogButtons.h"
#include "base/widgets/WindowTitleFit.h"
#include "contacts/RecipientListModel.h"
#include "contacts/widgets/FieldWidth.h"
#include "database/ColumnLengths.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

bool isNumberCharacter(QChar c)
{
    // Only ASCII digits and '+' count; other Unicode digits are refused.
    return (c >= u'0' && c <= u'9') || c == u'+';
}

// Whatever reaches the number field by other means than a key press
// (pasting, the context menu, dropping, the middle button) loses what the
// key filter would have discarded; the cursor keeps its place among the
// characters that stay.
class NumberCharacters final : public QValidator
{
public:
    using QValidator::QValidator;

    // For example, "+49 (30) 123" with pos 8 loses ' ', '(' and ')' before the cursor, giving
    // "+4930123" with pos 5, after "+4930". The result is always Acceptable, because bad
    // characters are removed rather than the edit being refused.
    State validate(QString& input, int& pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (isNumberCharacter(input.at(i)))
                kept += input.at(i);
            else if (i < pos)
                --cursor;
        }
        input = kept;
        pos = cursor;
        return Acceptable;
    }
};

} // namespace

ManualEntryDialog::ManualEntryDialog(ComposeMode composeMode, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("manualEntryDialog"));
    // The compose mode picks the fax or phone wording for the title and the number label.
    const bool fax = composeMode == ComposeMode::Fax;
    setWindowTitle(fax ? QStringLiteral("Telefaxnummer eingeben") : QStringLiteral("Telefonnummer eingeben"));

    m_group = new QGroupBox(QStringLiteral(" Manueller Kontakt "), this);
    m_group->setObjectName(QStringLiteral("manualContactGroup"));
    m_nameLabel = new QLabel(QStringLiteral("Name"), m_group);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    // The name starts filled in, so at first OK depends on the number alone.
    m_nameEdit = new QLineEdit(QStringLiteral("manuelle Eingabe"), m_group);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_numberLabel = new QLabel(fax ? QStringLiteral("Telefax") : QStringLiteral("Telefon"), m_group);
    m_numberLabel->setObjectName(QStringLiteral("numberLabel"));
    m_numberEdit = new QLineEdit(m_group);
    m_numberEdit->setObjectName(QStringLiteral("numberEdit"));
    m_numberEdit->setValidator(new NumberCharacters(m_numberEdit));
    // A typed recipient can be saved with a distribution list later, so
    // both fields take no more than its columns hold.
    if (const int length = ColumnLengths::of(QStringLiteral("verteilerlistedaten"), QStringLiteral("fileas"))) {
        m_nameEdit->setMaxLength(length);
        showCharacters(m_nameEdit, length);
    }
    if (const int length = ColumnLengths::of(QStringLiteral("verteilerlistedaten"), QStringLiteral("phone"))) {
        m_numberEdit->setMaxLength(length);
        showCharacters(m_numberEdit, length);
    }
    m_nameLabel->setBuddy(m_nameEdit);
    m_numberLabel->setBuddy(m_numberEdit);

    auto* fields = new QFormLayout(m_group);
    fields->addRow(m_nameLabel, m_nameEdit);
    fields->addRow(m_numberLabel, m_numberEdit);

    const DialogButtons buttons = DialogButtons::create(this);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    // The default button is chosen explicitly, not by focus.
    m_okButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    m_okButton->setDefault(true);
    // OK stays off until updateOkButton finds both fields filled.
    m_okButton->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addWidget(buttons.box);
    WindowTitleFit::apply(*this);

    // One filter serves two widgets: it filters key presses in the number field and watches the
    // focus on the cancel button.
    m_numberEdit->installEventFilter(this);
    m_cancelButton->installEventFilter(this);
    connect(m_numberEdit, &QLineEdit::textChanged, this, &ManualEntryDialog::updateOkButton);
    // The rule names both fields, so a change of the name counts as well:
    // emptying it must take OK away again.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &ManualEntryDialog::updateOkButton);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The number field gets the focus, since the name already holds a default.
    m_numberEdit->setFocus();
}

QString ManualEntryDialog::name() const
{
    return m_nameEdit->text();
}

QString ManualEntryDialog::number() const
{
    return m_numberEdit->text();
}

bool ManualEntryDialog::okAllowed(const QString& name, const QString& number)
{
    // Both fields are judged after trimBlanksAndControls, so a name or number of only spaces or
    // control characters leaves OK disabled.
    return !trimBlanksAndControls(name).isEmpty() && !trimBlanksAndControls(number).isEmpty();
}

bool ManualEntryDialog::acceptsNumberKey(const QKeyEvent& event)
{
    // Clipboard shortcuts pass through; pasted text is then cleaned by the validator.
    for (QKeySequence::StandardKey clipboardKey : {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut}) {
        if (event.matches(clipboardKey))
            return true;
    }
    if (event.key() == Qt::Key_Backspace)
        return true;
    const QString text = event.text();
    // Keys that type nothing edit or move; only typed characters are filtered.
    if (text.isEmpty() || (text.size() == 1 && text.at(0).category() == QChar::Other_Control))
        return true;
    // Text of more than one character at once, or any other single character, is refused.
    return text.size() == 1 && isNumberCharacter(text.at(0));
}

bool ManualEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_numberEdit && event->type() == QEvent::KeyPress)
        return !acceptsNumberKey(*static_cast<QKeyEvent*>(event));
    if (watched == m_cancelButton && event->type() == QEvent::FocusIn)
        makeCancelTheDefault();
    return QDialog::eventFilter(watched, event);
}

void ManualEntryDialog::updateOkButton()
{
    m_okButton->setEnabled(okAllowed(m_nameEdit->text(), m_numberEdit->text()));
}

void ManualEntryDialog::makeCancelTheDefault()
{
    m_okButton->setDefault(false);
    m_cancelButton->setDefault(true);
}

int runModal(ManualEntryDialog& dialog)
{
    return dialog.exec();
}

bool enterNumberManually(RecipientListModel& list, QWidget* parent, const ManualEntryRunner& runner)
{
    ManualEntryDialog dialog(list.composeMode(), parent);
    // A missing runner counts like a rejected dialog.
    if (!runner || runner(dialog) != QDialog::Accepted)
        return false;
    const QString number = dialog.number();
    // A number that isPhoneNumber rejects is dropped here without adding anything.
    if (!isPhoneNumber(number))
        return false;
    // The list's answer is the command's result.
    return list.addTypedNumber(dialog.name(), number);
}
