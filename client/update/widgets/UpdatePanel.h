#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Updates vorhanden!": covers the main window while offered updates are
// downloaded, with the progress of all files and of the current one, and
// "Weiter" and "Abbrechen".
class UpdatePanel : public QWidget
{
    Q_OBJECT

public:
    explicit UpdatePanel(QWidget* parent = nullptr);

    // Lies over the whole of `area` (and follows its size) while shown.
    void cover(QWidget* area);

    void setProgressText(const QString& text);
    QString progressText() const;
    // A line under the heading, for what the panel cannot do here.
    void setNote(const QString& note);

    QLabel* progressLabel() const { return m_progress; }
    QLabel* noteLabel() const { return m_note; }
    QProgressBar* overallBar() const { return m_overallBar; }
    QProgressBar* fileBar() const { return m_fileBar; }
    QPushButton* continueButton() const { return m_continue; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void progressTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_progress;
    QLabel* m_note;
    QProgressBar* m_overallBar;
    QProgressBar* m_fileBar;
    QPushButton* m_continue;
    QPushButton* m_cancel;
};
