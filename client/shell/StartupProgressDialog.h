#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The small window that shows the start-up steps while the main window is
// being built. Controls: "stepLabel", "detailLabel", "progressBar".
class StartupProgressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StartupProgressDialog(QWidget* parent = nullptr);

    // A new step: its text, an empty detail line and its percentage.
    void announce(const QString& step, int percent);
    void setDetail(const QString& detail);
    // A reader's own progress within a step.
    void setProgress(int position, int maximum);
    int progress() const;

private:
    QLabel* m_stepLabel;
    QLabel* m_detailLabel;
    QProgressBar* m_progressBar;
};
