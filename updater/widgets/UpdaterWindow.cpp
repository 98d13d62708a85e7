/*
 * Builds the updater dialog and ties it to the UpdateSequence. Status texts go to the status
 * label, an installation error goes to the prompts, and finished closes the dialog. The first
 * showing starts the sequence. done, which every way of closing the dialog passes through, stops
 * the sequence before the dialog closes.
 */
#include "updater/widgets/UpdaterWindow.h"

#include "base/UserPrompts.h"
#include "updater/UpdateSequence.h"
#include "updater/widgets/FlatButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kBannerWidth = 420;
constexpr int kBannerHeight = 72;

// The maker's name on a band in the colours of the button.
QPixmap bannerPicture()
{
    QPixmap banner(kBannerWidth, kBannerHeight);
    QPainter painter(&banner);
    QLinearGradient band(0, 0, kBannerWidth, 0);
    band.setColorAt(0, QColor(0x08246B));
    band.setColorAt(1, QColor(0x8492B5));
    painter.fillRect(banner.rect(), band);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    QFont name = painter.font();
    name.setPixelSize(26);
    name.setBold(true);
    painter.setFont(name);
    // The name's rectangle ends 14 pixels above the bottom, so the name centres near y 29 of 72.
    // The subtitle's rectangle starts at y 34, which centres the subtitle near y 53, below the
    // name.
    painter.drawText(banner.rect().adjusted(18, 0, 0, -14), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Tavrin GmbH"));
    QFont subtitle = painter.font();
    subtitle.setPixelSize(13);
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.drawText(banner.rect().adjusted(20, 34, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Update"));
    return banner;
}

} // namespace

UpdaterWindow::UpdaterWindow(UpdateSequence& sequence, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_sequence(sequence)
    , m_prompts(prompts)
    , m_status(new QLabel(QStringLiteral("Updatestatus")))
    , m_cancel(new FlatButton(QStringLiteral("Abbrechen")))
{
    setObjectName(QStringLiteral("TavrinSMSupdate"));
    setWindowTitle(QStringLiteral("Tavrin GmbH - Update"));

    auto* banner = new QLabel;
    banner->setPixmap(bannerPicture());
    banner->setAccessibleName(QStringLiteral("Tavrin GmbH"));

    auto* progress = new QGroupBox(QStringLiteral("Updatefortschritt"));
    auto* progressLayout = new QVBoxLayout(progress);
    m_status->setWordWrap(true);
    progressLayout->addWidget(m_status);

    // The only button is the default one, so Enter presses it; Escape
    // rejects the dialog, which closes it as the button does.
    m_cancel->setDefault(true);
    m_cancel->setMinimumWidth(100);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(banner);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->addWidget(progress);
    body->addLayout(buttons);
    layout->addLayout(body);

    // close goes through QDialog's reject and so through done, which stops the sequence.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_sequence, &UpdateSequence::statusChanged, m_status, &QLabel::setText);
    connect(&m_sequence, &UpdateSequence::installationFailed, this,
            [this](const QString& error) { m_prompts.showError(error); });
    // Closing emits QDialog::finished, which main connects to quitting the application.
    connect(&m_sequence, &UpdateSequence::finished, this, &QDialog::close);

    // Room for the longest status line, so that the fixed size never cuts it.
    m_status->setMinimumHeight(2 * m_status->fontMetrics().height());
    // The minimum height has to be set before sizeHint is read, or the fixed height would not
    // include it. The width is the banner's width.
    setFixedSize(kBannerWidth, sizeHint().height());
    centreOnScreen();
}

QString UpdaterWindow::statusText() const
{
    return m_status->text();
}

void UpdaterWindow::done(int result)
{
    m_sequence.stop();
    QDialog::done(result);
}

void UpdaterWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent comes again whenever the window is shown again, so m_started keeps the sequence
    // from restarting.
    if (m_started)
        return;
    m_started = true;
    m_sequence.start();
}

void UpdaterWindow::centreOnScreen()
{
    // Without a screen the window stays where it is.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
