#include "shell/QtUserPrompts.h"

#include <QMessageBox>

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
