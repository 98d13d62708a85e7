#pragma once

#include <QDate>
#include <QDialog>
#include <QList>

class ContactTreeModel;
class QGroupBox;
class QPushButton;
class QTreeWidget;

// " Erinnerungen": the birthdays and anniversaries of the contact tree from
// yesterday to 30 days ahead under five categories ("Gestern" … "die
// nächsten 30 Tage"), each contact with its date below it; "übernehmen"
// hands the selected contacts over by entry number.
class ReminderDialog : public QDialog
{
    Q_OBJECT

public:
    ReminderDialog(const ContactTreeModel& tree, QDate today, QWidget* parent = nullptr);

    const QList<qint32>& chosenEntryIds() const { return m_chosen; }

    QTreeWidget* reminderTree() const { return m_tree; }
    QGroupBox* group() const { return m_group; }
    QPushButton* takeButton() const { return m_takeButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const ContactTreeModel& tree, QDate today);
    void selectionChanged();
    void take();

    QGroupBox* m_group;
    QTreeWidget* m_tree;
    QPushButton* m_takeButton;
    QPushButton* m_cancelButton = nullptr;
    QList<qint32> m_chosen;
};
