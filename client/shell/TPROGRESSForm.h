#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The small window that shows the start-up steps while the main window is
// being built.
class TPROGRESSForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPROGRESSForm(QWidget* parent = nullptr);

    // A new step: its text, an empty detail line and its percentage.
    void announce(const QString& step, int percent);
    void setDetail(const QString& detail);

    QLabel* lbl_main;
    QLabel* lbl_current;
    QProgressBar* ProgressBar;
};
