/*
 * A dialog that selects contacts from the tree by gender, birth month and age. criteria reads the
 * controls, using only the groups whose apply box is ticked, and rerun passes the criteria and
 * today's date to ContactSearch::select. It shows the result and selects all of it, which enables
 * the take button through the results view's selection signal. Gender boxes and month picks tick
 * their apply box when it is off, which reruns through its toggled signal. take stores the
 * selected entry numbers before accepting, so the caller reads chosenEntryIds after exec.
 */
#include "contacts/widgets/MarketingDialog.h"

#include "base/widgets/DialogButtons.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/widgets/ContactResultView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QCheckBox* checkBox(const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QComboBox* ageList(const QString& name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    // 100 entries from 0 to 99, so an item's index is its age; criteria relies on this.
    for (int age = 0; age <= 99; ++age)
        list->addItem(QString::number(age));
    return list;
}

} // namespace

MarketingDialog::MarketingDialog(const ContactTreeModel& tree, QDate today, QWidget* parent)
    : QDialog(parent)
    , m_tree(tree)
    , m_today(today)
{
    setWindowTitle(u"Marketing selektion"_s);

    auto* genderGroup = new QGroupBox(u"Geschlecht"_s, this);
    m_male = checkBox(u"Männlich"_s, u"maleBox"_s, genderGroup);
    m_female = checkBox(u"Weiblich"_s, u"femaleBox"_s, genderGroup);
    m_unknown = checkBox(u"Nicht angegeben"_s, u"unknownGenderBox"_s, genderGroup);
    m_applyGender = checkBox(u"Anwenden?"_s, u"applyGenderBox"_s, genderGroup);
    auto* genderLayout = new QHBoxLayout(genderGroup);
    for (QCheckBox* box : {m_male, m_female, m_unknown})
        genderLayout->addWidget(box);
    genderLayout->addStretch();
    genderLayout->addWidget(m_applyGender);

    auto* monthGroup = new QGroupBox(u"Geburtsmonat"_s, this);
    m_month = new QComboBox(monthGroup);
    m_month->setObjectName(u"monthList"_s);
    // Index 0 is January; criteria adds 1 to get the month number.
    m_month->addItems({u"Januar"_s, u"Februar"_s, u"März"_s, u"April"_s, u"Mai"_s, u"Juni"_s, u"Juli"_s, u"August"_s,
                       u"September"_s, u"Oktober"_s, u"November"_s, u"Dezember"_s});
    m_applyMonth = checkBox(u"Anwenden?"_s, u"applyMonthBox"_s, monthGroup);
    auto* monthLayout = new QHBoxLayout(monthGroup);
    monthLayout->addWidget(new QLabel(u"Von"_s, monthGroup));
    monthLayout->addWidget(m_month);
    monthLayout->addStretch();
    monthLayout->addWidget(m_applyMonth);

    auto* ageGroup = new QGroupBox(u"Alter"_s, this);
    m_ageFrom = ageList(u"ageFromList"_s, ageGroup);
    m_ageTo = ageList(u"ageToList"_s, ageGroup);
    m_applyAge = checkBox(u"Anwenden?"_s, u"applyAgeBox"_s, ageGroup);
    auto* ageLayout = new QHBoxLayout(ageGroup);
    ageLayout->addWidget(new QLabel(u"Von"_s, ageGroup));
    ageLayout->addWidget(m_ageFrom);
    ageLayout->addWidget(new QLabel(u"Bis"_s, ageGroup));
    ageLayout->addWidget(m_ageTo);
    ageLayout->addStretch();
    ageLayout->addWidget(m_applyAge);

    m_results = new ContactResultView(ContactSearch::ResultList::Marketing, u"Selekionsergebnis "_s, this);
    const DialogButtons buttons = DialogButtons::create(this);
    m_takeButton = buttons.ok;
    m_takeButton->setText(u"Übernahme"_s);
    m_takeButton->setDefault(true);
    // Take stays disabled until the results hold a selection.
    m_takeButton->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Selektionskriterien wählen"_s, this));
    layout->addWidget(genderGroup);
    layout->addWidget(monthGroup);
    layout->addWidget(ageGroup);
    layout->addWidget(m_results, 1);
    layout->addWidget(buttons.box);
    resize(460, 560);
    // The lists are set before the connections below exist, so this does not start a selection.
    resetLists();

    for (QCheckBox* box : {m_male, m_female, m_unknown})
        connect(box, &QCheckBox::clicked, this, [this, box] { genderClicked(box); });
    for (QCheckBox* apply : {m_applyGender, m_applyMonth, m_applyAge})
        connect(apply, &QCheckBox::toggled, this, &MarketingDialog::rerun);
    for (QComboBox* list : {m_month, m_ageFrom, m_ageTo})
        connect(list, &QComboBox::currentIndexChanged, this, &MarketingDialog::rerun);
    // activated also fires when the month already shown is picked again, which currentIndexChanged
    // would not report.
    connect(m_month, &QComboBox::activated, this, &MarketingDialog::monthPicked);
    connect(m_results, &ContactResultView::selectionChanged, this,
            [this] { m_takeButton->setEnabled(m_results->hasSelection()); });
    connect(m_takeButton, &QPushButton::clicked, this, &MarketingDialog::take);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ContactSearch::Criteria MarketingDialog::criteria() const
{
    ContactSearch::Criteria criteria;
    if (m_applyGender->isChecked())
        criteria.genders = {m_male->isChecked(), m_female->isChecked(), m_unknown->isChecked()};
    if (m_applyMonth->isChecked())
        criteria.birthMonth = m_month->currentIndex() + 1;
    if (m_applyAge->isChecked())
        criteria.ages = {m_ageFrom->currentIndex(), m_ageTo->currentIndex()};
    return criteria;
}

void MarketingDialog::rerun()
{
    m_results->show(ContactSearch::select(m_tree, criteria(), m_today));
    // Selecting every result emits the view's selectionChanged, which enables or disables Take.
    m_results->selectAll();
}

void MarketingDialog::genderClicked(QCheckBox* box)
{
    // If apply is already on, rerun directly; otherwise ticking apply below reruns through
    // toggled, so a click never selects twice.
    if (m_applyGender->isChecked())
        rerun();
    // Ticking a gender applies the gender criterion (which selects anew).
    if (box->isChecked() && !m_applyGender->isChecked())
        m_applyGender->setChecked(true);
}

void MarketingDialog::monthPicked()
{
    // When the month actually changed, currentIndexChanged has already rerun; this covers picking
    // the same month again.
    if (m_applyMonth->isChecked())
        rerun();
    else
        m_applyMonth->setChecked(true);
}

void MarketingDialog::resetLists()
{
    // The lists only: the ticks and the results stay as they are.
    const QSignalBlocker month(m_month);
    const QSignalBlocker from(m_ageFrom);
    const QSignalBlocker to(m_ageTo);
    m_month->setCurrentIndex(0);
    m_ageFrom->setCurrentIndex(0);
    // Index 99 is age 99, the widest range together with age 0.
    m_ageTo->setCurrentIndex(99);
}

void MarketingDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Runs each time the dialog becomes active again, for example after the user comes back from
    // another window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        resetLists();
}

void MarketingDialog::take()
{
    // Stored before accept, because the caller reads chosenEntryIds only after exec returns.
    m_chosen = m_results->selectedEntryIds();
    accept();
}
