/*
 * Turns a KeyFilter into a regular-expression validator owned by the field; the pattern must match
 * the whole text, and "*" lets the field stay empty.
 */
#include "settings/widgets/KeyFilter.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void applyKeyFilter(QLineEdit* field, KeyFilter filter)
{
    const QString pattern = filter == KeyFilter::Digits ? QStringLiteral("[0-9]*") : QStringLiteral("[0-9A-Za-z +]*");
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
}
