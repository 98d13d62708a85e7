#include "base/widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QPushButton>

DialogButtons DialogButtons::create(QWidget* parent)
{
    DialogButtons buttons;
    buttons.box = new QDialogButtonBox(parent);
    // Own captions, so that they read German with or without Qt's translation.
    buttons.ok = buttons.box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons.ok->setObjectName(QStringLiteral("okButton"));
    buttons.cancel = buttons.box->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    return buttons;
}
