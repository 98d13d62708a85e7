#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// How far a running send job is ("Empfänger 3 von 40"), with the button that
// stops it after the recipient whose request is under way. Hidden between
// jobs.
class SendProgressPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SendProgressPanel(QWidget* parent = nullptr);

    void begin(int total);
    void setProgress(int done, int total);
    void end();

    QString text() const;
    QPushButton* stopButton() const { return m_stop; }

signals:
    void stopRequested();

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_stop = nullptr;
};
