/*
 * Implements the UserPrompts questions and notices as modal Qt message boxes and one hand-built
 * dialog, each titled with kTitle and opened over the current parent window, which may be null.
 * Each method blocks until the user answers and turns the clicked button into a bool, an Answer or
 * an optional Secret.
 */
#include "shell/QtUserPrompts.h"

#include "base/widgets/DialogButtons.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Sendora");

} // namespace

QtUserPrompts::QtUserPrompts(QWidget* parent)
    : m_parent(parent)
{
}

void QtUserPrompts::showError(const QString& text)
{
    QMessageBox::critical(m_parent, kTitle, text);
}

void QtUserPrompts::showInformation(const QString& text)
{
    QMessageBox::information(m_parent, kTitle, text);
}

bool QtUserPrompts::confirm(const QString& question)
{
    // Cancel is the default button, so Enter alone refuses; any answer but Ok, Escape included,
    // gives false.
    return QMessageBox::question(m_parent, kTitle, question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
           == QMessageBox::Ok;
}

bool QtUserPrompts::confirmWarning(const QString& question)
{
    QMessageBox box(QMessageBox::Warning, kTitle, question, QMessageBox::Yes | QMessageBox::No, m_parent);
    // The captions are ours, so that they read German with or without Qt's
    // translation.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    // No is both default and escape button, so Enter or Escape answer no.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

UserPrompts::Answer QtUserPrompts::ask(const Question& question)
{
    QMessageBox box(QMessageBox::Question, kTitle, question.text, QMessageBox::NoButton, m_parent);
    QPushButton* accept = box.addButton(question.acceptButton, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    // A stray Enter or Space must not send: the safe answer is the default.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    // Without a check box text none is added, and answer.checked below then stays false.
    if (!question.checkBox.isEmpty())
        box.setCheckBox(new QCheckBox(question.checkBox, &box));
    box.exec();
    Answer answer;
    // Escape triggers the cancel button, so anything but a click on the accept button leaves
    // accepted false.
    answer.accepted = box.clickedButton() == accept;
    answer.checked = box.checkBox() && box.checkBox()->isChecked();
    return answer;
}

bool QtUserPrompts::offerAction(const QString& text, const QString& actionButton)
{
    QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::Ok, m_parent);
    QPushButton* action = box.addButton(actionButton, QMessageBox::ActionRole);
    // Ok is default and escape button, so only a click on the extra action button returns true.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == action;
}

std::optional<UserPrompts::Secret> QtUserPrompts::askSecret(const QString& question, const QString& checkBox)
{
    QDialog dialog(m_parent);
    dialog.setWindowTitle(kTitle);
    auto* label = new QLabel(question, &dialog);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("secretEdit"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setAccessibleName(question);
    label->setBuddy(edit);
    auto* store = new QCheckBox(checkBox, &dialog);
    store->setObjectName(QStringLiteral("storeCheckBox"));
    // With an empty checkBox text the box is still created but hidden, so the returned store flag
    // stays false there.
    store->setVisible(!checkBox.isEmpty());
    const DialogButtons buttons = DialogButtons::create(&dialog);
    QObject::connect(buttons.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(buttons.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(store);
    layout->addWidget(buttons.box);
    edit->setFocus();
    // Cancel, Escape or closing the dialog give nullopt; an accepted dialog returns the typed text
    // even when it is empty.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Secret {edit->text(), store->isChecked()};
}
