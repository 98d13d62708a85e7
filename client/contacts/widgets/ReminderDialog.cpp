/*
 * Builds a two-level tree of upcoming reminders from the contact tree. Each category gets one
 * top-level line, each contact a line under it carrying its entry number, and each contact a date
 * line below that cannot be selected. The take button is enabled only while the first selected
 * line in tree order is a contact line. Pressing it gathers the entry numbers of all selected
 * contact lines into m_chosen and accepts. An event filter on both buttons makes cancel the
 * default button again whenever either of them gains focus.
 */
#include "contacts/widgets/ReminderDialog.h"

#include "base/widgets/DialogButtons.h"
#include "base/widgets/ThemeIcon.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/Reminders.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The entry number a contact line carries; category and date lines carry
// none.
constexpr int kEntryIdRole = Qt::UserRole;

// Only non-empty fields give a line, so a contact with none of them gets an empty tooltip.
QString hint(const ContactEntry& contact)
{
    QStringList lines;
    if (!contact.fileAs().isEmpty())
        lines << u"Name: "_s + contact.fileAs().toString();
    if (!contact.companyName().isEmpty())
        lines << u"Firma: "_s + contact.companyName().toString();
    if (!contact.mobile().isEmpty())
        lines << u"Mobil: "_s + contact.mobile().toString();
    return lines.join(u'\n');
}

} // namespace

// m_group is declared before m_tree, so it already exists when the tree is made its child.
ReminderDialog::ReminderDialog(const ContactTreeModel& tree, QDate today, QWidget* parent)
    : QDialog(parent)
    , m_group(new QGroupBox(u" Suchergebnis "_s, this))
    , m_tree(new QTreeWidget(m_group))
{
    setWindowTitle(u" Erinnerungen"_s);
    m_tree->setObjectName(u"reminderTree"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->addWidget(m_tree);

    const DialogButtons buttons = DialogButtons::create(this);
    m_takeButton = buttons.ok;
    m_takeButton->setText(u"übernehmen"_s);
    // The button stays disabled until selectionChanged finds a contact line.
    m_takeButton->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group, 1);
    layout->addWidget(buttons.box);
    resize(420, 480);

    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &ReminderDialog::selectionChanged);
    connect(m_takeButton, &QPushButton::clicked, this, &ReminderDialog::take);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Once a button had the focus, Enter in the tree cancels.
    m_cancelButton = buttons.cancel;
    m_takeButton->installEventFilter(this);
    m_cancelButton->installEventFilter(this);
    fill(tree, today);
}

bool ReminderDialog::eventFilter(QObject* watched, QEvent* event)
{
    // After the focused button made itself the default: a focused button
    // still takes Enter itself.
    if (event->type() == QEvent::FocusIn && (watched == m_takeButton || watched == m_cancelButton))
        QMetaObject::invokeMethod(
            m_cancelButton, [button = m_cancelButton] { button->setDefault(true); }, Qt::QueuedConnection);
    // The base result is returned, so the focus event itself is never swallowed.
    return QDialog::eventFilter(watched, event);
}

void ReminderDialog::fill(const ContactTreeModel& tree, QDate today)
{
    // With an empty tree no categories are built, the group keeps its first title and the button
    // stays off.
    if (tree.isEmpty())
        return;
    QList<QTreeWidgetItem*> categories;
    for (const Reminders::Category category : Reminders::kCategories)
        categories << new QTreeWidgetItem(m_tree, {Reminders::categoryName(category)});
    const QList<Reminders::Reminder> reminders = Reminders::upcoming(tree, today);
    for (const Reminders::Reminder& reminder : reminders) {
        auto* contact =
            new QTreeWidgetItem(categories.at(int(reminder.category)), {reminder.contact.fileAs().toString()});
        contact->setData(0, kEntryIdRole, reminder.contact.entryId);
        contact->setToolTip(0, hint(reminder.contact));
        contact->setIcon(0, reminder.kind == Reminders::Kind::Birthday
                                ? themeIcon({"x-office-calendar", "appointment-new"})
                                : themeIcon({"emblem-favorite", "starred"}));
        auto* date = new QTreeWidgetItem(contact, {Reminders::dateLine(reminder)});
        // With no flags, the date line can be neither selected nor enabled, so it never counts in
        // selectionChanged or take.
        date->setFlags(Qt::NoItemFlags);
    }
    QTreeWidgetItem* todayItem = categories.at(int(Reminders::Category::Today));
    todayItem->setExpanded(true);
    m_tree->setCurrentItem(todayItem);
    // The count covers all reminders across the categories; four reminders give "Termine (4)".
    m_group->setTitle(u"Termine (%1)"_s.arg(reminders.size()));
}

void ReminderDialog::selectionChanged()
{
    // The first selected line in tree order decides.
    QTreeWidgetItem* first = nullptr;
    // The iterator walks depth first in display order, so each category comes before its contacts.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->isSelected()) {
            first = *it;
            break;
        }
    }
    // Category lines carry no entry number, so selecting a category first and contacts below it
    // leaves the button disabled.
    m_takeButton->setEnabled(first && first->data(0, kEntryIdRole).isValid());
}

void ReminderDialog::take()
{
    // The list is cleared first so it holds only this press's choice. Entry numbers are added in
    // tree order.
    m_chosen.clear();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->isSelected() && (*it)->data(0, kEntryIdRole).isValid())
            m_chosen << (*it)->data(0, kEntryIdRole).toInt();
    }
    accept();
}
