/*
 * A two-column tree page for choosing contact sources: one checkable node for the own contacts and
 * one three-state node for the external store, with folder nodes below it. fill shows the stored
 * choice with only the chosen folders. listStoreFolders asks the lister for the store's folder
 * tree and shows it with the current ticks. choice reads the ticks back. m_building is set while
 * the page sets check states itself, so itemChanged records only the user's clicks, per source.
 */
#include "settings/widgets/ContactSourcesPage.h"

#include <QCollator>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Kept in each node's kSourceRole so that a click can be assigned to its source.
enum class Source { OwnContacts, External };

constexpr int kSourceRole = Qt::UserRole;
// Marks folder nodes, so that choice collects folders and never the store node itself.
constexpr int kIsFolderRole = Qt::UserRole + 1;

Source sourceOf(const QTreeWidgetItem* item)
{
    // Every node built here sets this role; a node without it would read as 0, that is
    // OwnContacts.
    return Source(item->data(0, kSourceRole).toInt());
}

// Folder names in the German order, without regard to case.
const QCollator& nameOrder()
{
    // Built once on first call and shared by both sorts below.
    static const QCollator collator = [] {
        QCollator german(QLocale(QLocale::German, QLocale::Germany));
        german.setCaseSensitivity(Qt::CaseInsensitive);
        return german;
    }();
    return collator;
}

QList<ContactStoreFolder> sortedByName(QList<ContactStoreFolder> folders)
{
    // Stable, so names that differ only in case keep the lister's order; each level is sorted by
    // its own call.
    std::ranges::stable_sort(folders, [](const ContactStoreFolder& a, const ContactStoreFolder& b) {
        return nameOrder().compare(a.name, b.name) < 0;
    });
    return folders;
}

} // namespace

ContactSourcesPage::ContactSourcesPage(ContactFolderLister lister, QWidget* parent)
    : QWidget(parent)
    , m_lister(std::move(lister))
    , m_tree(new QTreeWidget(this))
    , m_storeMissing(new QLabel(QStringLiteral("Der externe Kontaktspeicher wurde nicht gefunden; die gewählten "
                                               "Ordner bleiben, wie sie sind."),
                                this))
{
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Datenquelle"), QStringLiteral("Zuordnung")});
    m_tree->setColumnWidth(0, 250);
    m_tree->setColumnWidth(1, 200);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setAccessibleName(QStringLiteral("Datenquellen"));
    m_storeMissing->setWordWrap(true);
    m_storeMissing->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addWidget(m_storeMissing);

    // Only column 0 carries check boxes, and changes made while building are not clicks.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && !m_building)
            noteClick(item);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &ContactSourcesPage::currentNodeChanged);
}

void ContactSourcesPage::noteClick(QTreeWidgetItem* item)
{
    if (sourceOf(item) == Source::OwnContacts)
        m_ownContactsClicked = true;
    else
        m_externalClicked = true;
}

void ContactSourcesPage::fill(bool ownContacts, const QStringList& chosenFolders)
{
    rebuild(ownContacts, chosenFolders);
    addChosenFolders(chosenFolders);
    m_filled = true;
}

void ContactSourcesPage::rebuild(bool ownContacts, const QStringList& chosenFolders)
{
    m_building = true;
    // clear deletes the previous items, so both source pointers are set again right below.
    m_tree->clear();
    m_ownContacts = new QTreeWidgetItem(m_tree, {QStringLiteral("Eigene Kontaktdaten")});
    m_ownContacts->setData(0, kSourceRole, int(Source::OwnContacts));
    m_ownContacts->setFlags(m_ownContacts->flags() | Qt::ItemIsUserCheckable);
    m_ownContacts->setCheckState(0, ownContacts ? Qt::Checked : Qt::Unchecked);

    m_external = new QTreeWidgetItem(m_tree, {QStringLiteral("Outlook")});
    m_external->setData(0, kSourceRole, int(Source::External));
    // Its own three states, not its folders' sum: partly ticked says that a
    // part of the store is read.
    m_external->setFlags(m_external->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate);
    // Any chosen folder shows as partly ticked and none as unticked; it is never fully ticked
    // here.
    m_external->setCheckState(0, chosenFolders.isEmpty() ? Qt::Unchecked : Qt::PartiallyChecked);
    m_building = false;
}

QTreeWidgetItem* ContactSourcesPage::addFolderNode(QTreeWidgetItem* parent, const QString& name, bool ticked)
{
    auto* node = new QTreeWidgetItem(parent, {name});
    node->setData(0, kSourceRole, int(Source::External));
    node->setData(0, kIsFolderRole, true);
    // Auto-tristate: once a folder has subfolders its state follows them, and ticking it ticks
    // them all.
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    node->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    return node;
}

void ContactSourcesPage::addChosenFolders(const QStringList& chosenFolders)
{
    m_building = true;
    QStringList names = chosenFolders;
    std::ranges::stable_sort(names, [](const QString& a, const QString& b) { return nameOrder().compare(a, b) < 0; });
    for (const QString& name : std::as_const(names))
        addFolderNode(m_external, name, true);
    m_building = false;
}

void ContactSourcesPage::addListedFolders(QTreeWidgetItem* parent, const QList<ContactStoreFolder>& folders,
                                          const QStringList& chosenFolders)
{
    // Recurses into subfolders first, so the whole subtree exists before any tick is set.
    for (const ContactStoreFolder& folder : sortedByName(folders)) {
        QTreeWidgetItem* node = addFolderNode(parent, folder.name, false);
        addListedFolders(node, folder.subfolders, chosenFolders);
        // Ticked after its subfolders are there, so that a chosen folder
        // takes its subfolders along, as a click on it does.
        if (chosenFolders.contains(folder.name))
            node->setCheckState(0, Qt::Checked);
    }
}

bool ContactSourcesPage::selectionIsExternal() const
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // True only for exactly one selected row, either the store node or one of its folders.
    return selected.size() == 1 && sourceOf(selected.constFirst()) == Source::External;
}

bool ContactSourcesPage::canListStoreFolders() const
{
    // Needs the nodes that rebuild creates, and the store node itself as the current item.
    return m_external && m_tree->currentItem() == m_external;
}

void ContactSourcesPage::listStoreFolders()
{
    // The ticks as they are now, not as stored: a re-read must not undo
    // what the user has just chosen.
    const ContactSourcesChoice now = choice();
    const bool external = selectionIsExternal();
    const std::optional<QList<ContactStoreFolder>> listed =
        external && m_lister ? m_lister() : std::optional<QList<ContactStoreFolder>>();
    m_storeMissing->setVisible(external && !listed);

    rebuild(now.ownContacts, now.externalFolders);
    if (external && listed) {
        m_building = true;
        addListedFolders(m_external, *listed, now.externalFolders);
        m_building = false;
        m_external->setExpanded(true);
    } else {
        // Without a listing, the chosen folders come back as flat nodes, so the choice survives
        // the rebuild.
        addChosenFolders(now.externalFolders);
    }
    // The old current item was deleted by rebuild; the store node becomes current again.
    m_tree->setCurrentItem(m_external);
}

ContactSourcesChoice ContactSourcesPage::choice() const
{
    ContactSourcesChoice result;
    result.ownContactsClicked = m_ownContactsClicked;
    result.externalClicked = m_externalClicked;
    // Before fill there are no nodes, so only the click flags are returned.
    if (!m_ownContacts)
        return result;
    result.ownContacts = m_ownContacts->checkState(0) == Qt::Checked;
    QList<const QTreeWidgetItem*> pending {m_external};
    while (!pending.isEmpty()) {
        const QTreeWidgetItem* node = pending.takeFirst();
        // Only fully ticked folders count; a partly ticked one adds just its ticked subfolders.
        if (node->data(0, kIsFolderRole).toBool() && node->checkState(0) == Qt::Checked)
            result.externalFolders.append(node->text(0));
        QList<const QTreeWidgetItem*> children;
        for (int i = 0; i < node->childCount(); ++i)
            children.append(node->child(i));
        // Children go ahead of the rest, so the walk is depth-first in tree order: A, then its A1,
        // then B.
        pending = children + pending;
    }
    return result;
}
