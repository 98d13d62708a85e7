/*
 * Shows a label, a progress bar and a stop button for a running send job: begin resets and shows
 * the panel, setProgress updates it and end hides it. Clicking stop disables the button and puts a
 * stopping notice in the label. setProgress only rewrites the label while stop is enabled, so that
 * notice stays until the next begin.
 */
#include "messaging/widgets/SendProgressPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

SendProgressPanel::SendProgressPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sendProgress"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("sendProgressText"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("sendProgressBar"));
    m_bar->setTextVisible(false);
    m_bar->setMaximumWidth(120);
    m_stop = new QPushButton(QStringLiteral("Anhalten"), this);
    m_stop->setObjectName(QStringLiteral("stopSendButton"));
    m_stop->setToolTip(QStringLiteral("Den Versand nach dem aktuellen Empfänger anhalten"));
    m_stop->setAccessibleName(m_stop->text());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_stop);
    connect(m_stop, &QPushButton::clicked, this, [this] {
        m_stop->setEnabled(false);
        m_label->setText(QStringLiteral("halte nach dem aktuellen Empfänger an..."));
        emit stopRequested();
    });
    hide();
}

void SendProgressPanel::begin(int total)
{
    // Re-enabled before setProgress, so a job stopped earlier does not carry over and the label is
    // written again.
    m_stop->setEnabled(true);
    setProgress(0, total);
    show();
}

void SendProgressPanel::setProgress(int done, int total)
{
    // A total of zero would give the range 0..0, which a progress bar shows as busy. With 1 as the
    // maximum it shows an empty bar instead.
    m_bar->setRange(0, std::max(total, 1));
    m_bar->setValue(done);
    if (m_stop->isEnabled())
        m_label->setText(QStringLiteral("Empfänger %1 von %2").arg(std::min(done + 1, total)).arg(total));
}

void SendProgressPanel::end()
{
    hide();
}

QString SendProgressPanel::text() const
{
    return m_label->text();
}
