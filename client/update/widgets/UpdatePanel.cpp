/*
 * Builds the overlay shown during update downloads: a heading, an optional note, the progress
 * label with two bars, and two buttons. It starts hidden. cover() reparents it onto an area, sizes
 * it to that area and watches the area's resize events through eventFilter. Callers reach the
 * child widgets through accessors, and changes to the label text are announced by a signal.
 */
#include "update/widgets/UpdatePanel.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

UpdatePanel::UpdatePanel(QWidget* parent)
    : QWidget(parent)
    , m_progress(new QLabel(u"Fortschritt"_s, this))
    , m_note(new QLabel(this))
    , m_overallBar(new QProgressBar(this))
    , m_fileBar(new QProgressBar(this))
    , m_continue(new QPushButton(u"&Weiter"_s, this))
    // Not Alt+A: the menu "Aktionen" stays above the panel and has it.
    , m_cancel(new QPushButton(u"Abbre&chen"_s, this))
{
    setObjectName(u"updatePanel"_s);
    // The filled background hides the widgets of the covered area beneath the panel.
    setAutoFillBackground(true);
    setAccessibleName(u"Updates vorhanden!"_s);

    auto* heading = new QLabel(u"Updates vorhanden!"_s, this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // The heading is shown at 1.4 times the default point size.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    // Stays hidden until setNote gives it text.
    m_note->hide();

    auto* group = new QGroupBox(u"Fortschrittsanzeige"_s, this);
    auto* overallLabel = new QLabel(u"Gesamtfortschritt"_s, group);
    auto* fileLabel = new QLabel(u"Detailfortschritt"_s, group);
    // Buddies let the labels name the bars for keyboard focus and accessibility.
    overallLabel->setBuddy(m_overallBar);
    fileLabel->setBuddy(m_fileBar);
    m_overallBar->setAccessibleName(u"Gesamtfortschritt"_s);
    m_fileBar->setAccessibleName(u"Detailfortschritt"_s);
    // A range of 0..0 makes Qt draw a busy indicator instead of a percentage; the bar starts
    // disabled.
    m_fileBar->setRange(0, 0);
    m_fileBar->setEnabled(false);
    m_progress->setObjectName(u"updateProgressLabel"_s);
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_progress, 0, 0, 1, 2);
    grid->addWidget(overallLabel, 1, 0);
    grid->addWidget(m_overallBar, 1, 1);
    grid->addWidget(fileLabel, 2, 0);
    grid->addWidget(m_fileBar, 2, 1);
    grid->setColumnStretch(1, 1);

    m_continue->setObjectName(u"updateContinueButton"_s);
    m_cancel->setObjectName(u"updateCancelButton"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_continue);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(heading);
    layout->addWidget(m_note);
    layout->addSpacing(12);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->addStretch(2);
    layout->setContentsMargins(48, 24, 48, 24);
    // Stays hidden until cover() is called.
    hide();
}

void UpdatePanel::cover(QWidget* area)
{
    // setParent is called only on a real change, since it hides the widget; show() below makes it
    // visible again.
    if (parentWidget() != area)
        setParent(area);
    // Lets eventFilter follow the area's size changes.
    area->installEventFilter(this);
    setGeometry(area->rect());
    // Raised above the area's other children so it lies on top.
    raise();
    show();
}

bool UpdatePanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only resize events of the current parent are acted on.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is passed on, never consumed, so the area handles it as usual.
    return QWidget::eventFilter(watched, event);
}

void UpdatePanel::setProgressText(const QString& text)
{
    m_progress->setText(text);
    // The signal fires on every call, even when the text is the same.
    emit progressTextChanged(text);
}

QString UpdatePanel::progressText() const
{
    return m_progress->text();
}

void UpdatePanel::setNote(const QString& note)
{
    m_note->setText(note);
    // An empty note hides the line, so it takes no space.
    m_note->setVisible(!note.isEmpty());
}
