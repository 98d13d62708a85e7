/*
 * Shows the start-up steps in a small window with a bold step line, a detail line and a bar.
 * announce starts a step: it sets the step text and the bar value and clears the detail. setDetail
 * and setProgress then refine that step, and progress reads the bar's value back.
 */
#include "shell/StartupProgressDialog.h"

#include "base/widgets/WindowTitleFit.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

StartupProgressDialog::StartupProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_stepLabel(new QLabel(this))
    , m_detailLabel(new QLabel(this))
    , m_progressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("startupProgressDialog"));
    setWindowTitle(QStringLiteral(" Tavrin GmbH - Sendora wird initialisiert"));
    m_stepLabel->setObjectName(QStringLiteral("stepLabel"));
    m_detailLabel->setObjectName(QStringLiteral("detailLabel"));
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    // The bar counts in percent until setProgress sets another maximum.
    m_progressBar->setRange(0, 100);
    // The main window may already show while the start goes on; it takes
    // no input until then.
    setWindowModality(Qt::ApplicationModal);

    QFont bold = m_stepLabel->font();
    bold.setBold(true);
    m_stepLabel->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stepLabel);
    layout->addWidget(m_detailLabel);
    layout->addWidget(m_progressBar);
    WindowTitleFit::apply(*this);
    // Its design size, or more where larger text needs it.
    setFixedSize(QSize(360, 110).expandedTo(sizeHint()));
}

void StartupProgressDialog::announce(const QString& step, int percent)
{
    m_stepLabel->setText(step);
    m_detailLabel->clear();
    m_progressBar->setValue(percent);
}

void StartupProgressDialog::setDetail(const QString& detail)
{
    m_detailLabel->setText(detail);
}

void StartupProgressDialog::setProgress(int position, int maximum)
{
    // The maximum is set before the value because QProgressBar drops a value outside its range.
    // For example, position 250 of 400 would be lost while the maximum was still 100.
    m_progressBar->setMaximum(maximum);
    m_progressBar->setValue(position);
}

int StartupProgressDialog::progress() const
{
    return m_progressBar->value();
}
