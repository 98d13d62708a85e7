/*
 * Builds a form whose widgets no member keeps, so the page holds no values: an on switch, five
 * digit-only MSN fields and a list of how many digits of a number to show, followed by two wrapped
 * hints.
 */
#include "settings/widgets/IsdnPage.h"

#include "settings/widgets/FieldLabel.h"
#include "settings/widgets/KeyFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

IsdnPage::IsdnPage(QWidget* parent)
    : QWidget(parent)
{
    auto* form = new QFormLayout(this);
    form->addRow(new QCheckBox(QStringLiteral("Aktiv"), this));
    // Each field is created with this page as its parent before fieldLabel is called, because
    // fieldLabel gives the label that same parent.
    for (int i = 1; i <= 5; ++i) {
        auto* msn = new QLineEdit(this);
        applyKeyFilter(msn, KeyFilter::Digits);
        form->addRow(fieldLabel(QStringLiteral("MSN-Nummer %1").arg(i), msn), msn);
    }
    auto* display = new QComboBox(this);
    display->addItem(QStringLiteral("-1"));
    for (int digits = 6; digits <= 12; ++digits)
        display->addItem(QString::number(digits));
    form->addRow(fieldLabel(QStringLiteral("Darstellung der Rufnummer"), display), display);
    auto* msnHint = new QLabel(QStringLiteral("Die MSN-Nummern sind die Rufnummern Ihres ISDN-Anschlusses, deren "
                                              "Anrufe gemeldet werden."),
                               this);
    auto* displayHint =
        new QLabel(QStringLiteral(
                       "Die Darstellung bestimmt, wie viele Stellen der Rufnummer angezeigt werden (-1: alle)."),
                   this);
    for (QLabel* hint : {msnHint, displayHint}) {
        hint->setWordWrap(true);
        form->addRow(hint);
    }
}
