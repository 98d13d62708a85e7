#pragma once

#include "contacts/ContactSearch.h"

#include <QDate>
#include <QDialog>
#include <QList>

class ContactResultView;
class ContactTreeModel;
class QCheckBox;
class QComboBox;
class QPushButton;

// "Marketing selektion": contacts of the tree by gender, birth month and
// age, each criterion applied when its "Anwenden?" is ticked. Every change
// of a criterion selects anew and selects every result; "Übernahme" hands
// the selected ones over by entry number. Each time the dialog becomes the
// active window the age lists show 0 and 99 and the month list "Januar"
// again, without a new selection.
class MarketingDialog : public QDialog
{
    Q_OBJECT

public:
    MarketingDialog(const ContactTreeModel& tree, QDate today, QWidget* parent = nullptr);

    const QList<qint32>& chosenEntryIds() const { return m_chosen; }
    // The criteria as the controls stand.
    ContactSearch::Criteria criteria() const;

    QCheckBox* maleBox() const { return m_male; }
    QCheckBox* femaleBox() const { return m_female; }
    QCheckBox* unknownGenderBox() const { return m_unknown; }
    QCheckBox* applyGenderBox() const { return m_applyGender; }
    QComboBox* monthList() const { return m_month; }
    QCheckBox* applyMonthBox() const { return m_applyMonth; }
    QComboBox* ageFromList() const { return m_ageFrom; }
    QComboBox* ageToList() const { return m_ageTo; }
    QCheckBox* applyAgeBox() const { return m_applyAge; }
    ContactResultView* results() const { return m_results; }
    QPushButton* takeButton() const { return m_takeButton; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rerun();
    void genderClicked(QCheckBox* box);
    void monthPicked();
    void resetLists();
    void take();

    const ContactTreeModel& m_tree;
    QDate m_today;
    QCheckBox* m_male;
    QCheckBox* m_female;
    QCheckBox* m_unknown;
    QCheckBox* m_applyGender;
    QComboBox* m_month;
    QCheckBox* m_applyMonth;
    QComboBox* m_ageFrom;
    QComboBox* m_ageTo;
    QCheckBox* m_applyAge;
    ContactResultView* m_results;
    QPushButton* m_takeButton;
    QList<qint32> m_chosen;
};
