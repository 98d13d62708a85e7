#pragma once

#include <QDialog>
#include <QList>
#include <QTimer>

class ContactResultView;
class ContactTreeModel;
class QLineEdit;
class QPushButton;

// " Kontaktsuche": a typed text (two characters or more) finds contacts of
// the tree by display name or mobile number that are not recipients yet;
// "Übernahme" hands the selected ones over by entry number. The search
// runs once the typing pauses for an event-loop turn, so keys are never
// kept waiting by a search of an older text.
class ContactSearchDialog : public QDialog
{
    Q_OBJECT

public:
    ContactSearchDialog(const ContactTreeModel& tree, QWidget* parent = nullptr);

    // The results chosen with "Übernahme", in list order.
    const QList<qint32>& chosenEntryIds() const { return m_chosen; }

    QLineEdit* searchEdit() const { return m_searchEdit; }
    ContactResultView* results() const { return m_results; }
    QPushButton* takeButton() const { return m_takeButton; }

private:
    void textChanged();
    void runSearch();
    void take();

    const ContactTreeModel& m_tree;
    QLineEdit* m_searchEdit;
    ContactResultView* m_results;
    QPushButton* m_takeButton;
    QTimer m_searchSoon;
    QList<qint32> m_chosen;
};
