#include "shell/QtUserPrompts.h"

#include <QMessageBox>
#include <QPushButton>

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
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
