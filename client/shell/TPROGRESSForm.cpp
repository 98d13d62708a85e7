/*
 * Shows a fixed 360×110 start-up window with a bold step line, a detail line and a bar, whose
 * controls are public members. announce opens a step with its percentage and setDetail fills in
 * the line below it.
 */
#include "shell/TPROGRESSForm.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TPROGRESSForm::TPROGRESSForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , lbl_main(new QLabel(this))
    , lbl_current(new QLabel(this))
    , ProgressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("PROGRESSForm"));
    setWindowTitle(QStringLiteral(" Tavrin GmbH - Sendora wird initialisiert"));
    lbl_main->setObjectName(QStringLiteral("lbl_main"));
    lbl_current->setObjectName(QStringLiteral("lbl_current"));
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // Percentages from announce map straight onto this range, so a value of 30 fills 30% of the
    // bar.
    ProgressBar->setRange(0, 100);

    QFont bold = lbl_main->font();
    bold.setBold(true);
    lbl_main->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_main);
    layout->addWidget(lbl_current);
    layout->addWidget(ProgressBar);
    // The size stays fixed however long the step or detail text is.
    setFixedSize(360, 110);
}

void TPROGRESSForm::announce(const QString& step, int percent)
{
    lbl_main->setText(step);
    // Each new step clears the previous step's detail, so a source name from one step never
    // lingers under the next.
    lbl_current->clear();
    ProgressBar->setValue(percent);
}

void TPROGRESSForm::setDetail(const QString& detail)
{
    lbl_current->setText(detail);
}
