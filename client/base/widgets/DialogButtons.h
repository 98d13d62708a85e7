#pragma once

class QDialogButtonBox;
class QPushButton;
class QWidget;

// The "OK" and "Abbrechen" row of a dialog, in the order the desktop puts
// them. The buttons carry the object names "okButton" and "cancelButton";
// the dialog connects them itself, since its OK usually checks before it
// accepts.
struct DialogButtons
{
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

    static DialogButtons create(QWidget* parent);
};
