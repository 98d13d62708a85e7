/*
 * Shows the UserPrompts messages and questions as modal QMessageBox dialogs over the parent
 * window, with that window's title. They have no title until setParentWindow is called.
 */
#include "updater/widgets/MessageBoxPrompts.h"

#include <QMessageBox>
#include <QWidget>

namespace {

QString titleFor(const QWidget* parent)
{
    return parent ? parent->windowTitle() : QString();
}

} // namespace

void MessageBoxPrompts::showError(const QString& text)
{
    QMessageBox::critical(m_parent, titleFor(m_parent), text);
}

void MessageBoxPrompts::showInformation(const QString& text)
{
    QMessageBox::information(m_parent, titleFor(m_parent), text);
}

bool MessageBoxPrompts::confirm(const QString& question)
{
    // Cancel is the default button, so Enter alone does not confirm; any answer but Ok counts as
    // no.
    return QMessageBox::question(m_parent, titleFor(m_parent), question, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
           == QMessageBox::Ok;
}

bool MessageBoxPrompts::confirmWarning(const QString& question)
{
    return QMessageBox::warning(m_parent, titleFor(m_parent), question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No)
           == QMessageBox::Yes;
}
