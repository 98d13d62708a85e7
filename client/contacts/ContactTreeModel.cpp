/*
 * An item model over a tree of ContactNode objects owned from m_root, in which only each node's
 * `shown` children are rows, so a contact hidden by the compose mode stays in the tree but leaves
 * the view. Every insertion goes through insertEntries, which drops entries already present,
 * decides visibility and announces only rows that appear under an exposed parent. The map from
 * entry to node is kept lazily: new nodes wait in m_unmappedNodes until the next lookup, and
 * removing a folder marks the map stale so the next lookup walks the whole tree. Show-type changes
 * and sorting go through relayout, which carries persistent indexes across by node pointer.
 */
#include "contacts/ContactTreeModel.h"

#include "contacts/ContactTreeMime.h"
#include "contacts/ContactTreeText.h"
#include "contacts/FolderCounts.h"

#include <QSet>

#include <algorithm>
#include <vector>

ContactTreeModel::ContactTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<ContactNode>())
{
}

ContactTreeModel::~ContactTreeModel() = default;

qint32 ContactTreeModel::nextEntryId()
{
    // Each call gives one more than the call before.
    return ++m_entryCounter;
}

// ---------------------------------------------------------------- building

ContactNode* ContactTreeModel::addSourceRoot(ContactEntryPtr entry, FolderCount count)
{
    // Source roots must be folders and go straight under the invisible m_root.
    if (!entry || !entry->isFolder)
        return nullptr;
    return insertEntries(m_root.get(), single(std::move(entry)), count);
}

ContactNode* ContactTreeModel::addFolder(ContactNode* parent, ContactEntryPtr entry, FolderCount count)
{
    if (!entry || !entry->isFolder || !parent || !parent->isFolder())
        return nullptr;
    return insertEntries(parent, single(std::move(entry)), count);
}

ContactNode* ContactTreeModel::addContact(ContactNode* parent, ContactEntryPtr entry)
{
    if (!entry || entry->isFolder || !parent || !parent->isFolder())
        return nullptr;
    return insertEntries(parent, single(std::move(entry)));
}

void ContactTreeModel::addContacts(ContactNode* parent, const QList<ContactEntryPtr>& entries)
{
    if (!parent || !parent->isFolder())
        return;
    // Folders in the list are skipped, and the count setting only matters for folders.
    insertEntries(parent, entries, FolderCount::Hidden, EntryKind::ContactsOnly);
}

QList<ContactEntryPtr> ContactTreeModel::single(ContactEntryPtr entry)
{
    // Moved, not copied: an entry that only the caller held stays so.
    QList<ContactEntryPtr> one;
    one.append(std::move(entry));
    return one;
}

ContactNode* ContactTreeModel::insertEntries(ContactNode* parent, const QList<ContactEntryPtr>& entries,
                                             FolderCount count, EntryKind kind)
{
    // One node per entry: an entry already in the tree (or twice in the
    // batch) would leave two nodes behind one repaint. An entry that only
    // the batch holds (a source's fresh read) can be neither; the others
    // are looked up.
    QSet<const ContactEntry*> inBatch;
    struct Accepted
    {
        const ContactEntryPtr* entry;
        bool visible;
    };
    std::vector<Accepted> accepted;
    accepted.reserve(size_t(entries.size()));
    int visibleCount = 0;
    for (const ContactEntryPtr& entry : entries) {
        // Null entries are skipped, and so are folders when only contacts are asked for.
        if (!entry || (kind == EntryKind::ContactsOnly && entry->isFolder))
            continue;
        // An entry held only by the batch list (use count 1) cannot be in the tree, which saves
        // the lookup for each entry of a fresh read.
        if (entry.use_count() > 1) {
            if (nodeOfEntry(entry.get()) || inBatch.contains(entry.get()))
                continue;
            inBatch.insert(entry.get());
        }
        const bool visible = ContactTreeRules::isShown(*entry, m_composeMode);
        accepted.push_back({&entry, visible});
        if (visible)
            ++visibleCount;
    }
    if (accepted.empty())
        return nullptr;

    // New visible rows come after the current ones: a parent with 5 shown rows and a batch of 3
    // visible and 2 hidden entries announces rows 5 to 7.
    const int first = static_cast<int>(parent->shown.size());
    // A parent without an index has no rows in any view, so nothing is announced for it.
    const bool announce = visibleCount > 0 && isExposed(parent);
    if (announce)
        beginInsertRows(modelIndex(parent), first, first + visibleCount - 1);
    ContactNode* firstNode = nullptr;
    for (const Accepted& entry : accepted) {
        ContactNode* node = append(parent, *entry.entry, entry.visible, count);
        if (!firstNode)
            firstNode = node;
    }
    if (announce)
        endInsertRows();
    // The accepted nodes are the last children, as append pushes each one onto the end; with a
    // stale map they need no queuing, since the next lookup walks the whole tree anyway.
    if (!m_nodeMapStale) {
        const auto& children = parent->children;
        for (auto it = children.end() - qsizetype(accepted.size()); it != children.end(); ++it)
            m_unmappedNodes.push_back(it->get());
    }
    return firstNode;
}

ContactNode* ContactTreeModel::append(ContactNode* parent, ContactEntryPtr entry, bool visible, FolderCount count)
{
    auto child = std::make_unique<ContactNode>();
    child->entry = std::move(entry);
    child->parent = parent;
    child->visible = visible;
    child->showsItemCount = child->entry->isFolder && count == FolderCount::Shown;
    // A hidden child keeps row -1 and stays out of `shown`.
    if (child->visible) {
        child->row = static_cast<int>(parent->shown.size());
        parent->shown.push_back(child.get());
    }
    ContactNode* node = child.get();
    parent->children.push_back(std::move(child));
    return node;
}

void ContactTreeModel::removeNode(ContactNode* node)
{
    // The invisible root and nodes without a parent are never removed.
    if (!node || node == m_root.get() || !node->parent)
        return;
    ContactNode* parent = node->parent;
    const auto it = std::find_if(parent->children.begin(), parent->children.end(),
                                 [node](const std::unique_ptr<ContactNode>& c) { return c.get() == node; });
    if (it == parent->children.end())
        return;

    const int row = node->row;
    const bool announce = row >= 0 && isExposed(parent);
    if (announce)
        beginRemoveRows(modelIndex(parent), row, row);
    // The rows after the removed one move up, so that each row stays equal to the node's position
    // in `shown`.
    if (row >= 0) {
        parent->shown.erase(parent->shown.begin() + row);
        for (int i = row; i < static_cast<int>(parent->shown.size()); ++i)
            parent->shown[i]->row = i;
    }
    // Runs before the erase below, while the node and its entry are still alive.
    forgetSubtree(node);
    parent->children.erase(it); // releases the entries with the nodes
    if (announce)
        endRemoveRows();
}

bool ContactTreeModel::removeSourceRoot(ContactSource source)
{
    ContactNode* root = topLevelRoot(source);
    removeNode(root);
    // True when the source had a root; removeNode does nothing for null.
    return root != nullptr;
}

void ContactTreeModel::forgetSubtree(const ContactNode* node)
{
    // A stale map is rebuilt whole later, so there is nothing to take out now.
    if (m_nodeMapStale)
        return;
    // A folder's nodes go with the whole map, which is rebuilt when it is
    // asked for next: cheaper than taking out thousands one by one.
    if (!node->children.empty()) {
        m_nodeOfEntry.clear();
        m_unmappedNodes.clear();
        m_nodeMapStale = true;
        return;
    }
    // Pending nodes are mapped first so the leaf's own entry is in the map when it is taken out.
    mapNewNodes();
    const auto it = m_nodeOfEntry.constFind(node->entry.get());
    // Only taken out while the map still points at this very node.
    if (it != m_nodeOfEntry.cend() && it.value() == node)
        m_nodeOfEntry.erase(it);
}

void ContactTreeModel::mapNewNodes() const
{
    // A stale map is rebuilt by queuing every node of the tree.
    if (m_nodeMapStale) {
        m_unmappedNodes.clear();
        walkBelow(m_root.get(), [this](ContactNode* node) { m_unmappedNodes.push_back(node); });
        m_nodeMapStale = false;
    }
    m_nodeOfEntry.reserve(m_nodeOfEntry.size() + qsizetype(m_unmappedNodes.size()));
    for (ContactNode* node : m_unmappedNodes) {
        if (node->entry)
            m_nodeOfEntry.insert(node->entry.get(), node);
    }
    m_unmappedNodes = {};
}

// --------------------------------------------------------------- structure

bool ContactTreeModel::isEmpty() const
{
    // Empty means no source root, or a first root without an entry.
    return m_root->children.empty() || !m_root->children.front()->entry;
}

ContactNode* ContactTreeModel::topLevelRoot(ContactSource source) const
{
    for (const auto& child : m_root->children) {
        // Returns the first top-level folder of that source.
        if (child->isFolder() && child->entry->source == source)
            return child.get();
    }
    return nullptr;
}

ContactNode* ContactTreeModel::node(const QModelIndex& index) const
{
    // Indexes of other models give null instead of a cast pointer that is not ours.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<ContactNode*>(index.internalPointer());
}

QModelIndex ContactTreeModel::modelIndex(const ContactNode* node) const
{
    // A hidden node, or one below a hidden folder, has no index.
    if (!node || node == m_root.get() || !isExposed(node))
        return {};
    return createIndex(node->row, 0, const_cast<ContactNode*>(node));
}

bool ContactTreeModel::isExposed(const ContactNode* node) const
{
    // A contact in a hidden folder is not exposed even when its own row is valid, because the walk
    // stops at the folder's -1.
    for (; node && node != m_root.get(); node = node->parent) {
        if (node->row < 0)
            return false;
    }
    return node == m_root.get();
}

ContactNode* ContactTreeModel::nodeOfEntry(const ContactEntry* entry) const
{
    mapNewNodes();
    return m_nodeOfEntry.value(entry, nullptr);
}

ContactNodeInfo ContactTreeModel::nodeInfo(const ContactNode* node) const
{
    ContactNodeInfo info;
    if (!node || !node->entry)
        return info;
    info.kind = node->entry->isFolder ? ContactNodeKind::Folder : ContactNodeKind::Contact;
    info.source = node->entry->source;
    // Top level means a source root, whose parent is the invisible root.
    info.topLevel = node->parent == m_root.get();
    return info;
}

// ------------------------------------------------- show type and counting

void ContactTreeModel::rebuildShown(ContactNode* node)
{
    // Rows follow the children's order, and hidden children get -1.
    node->shown.clear();
    for (const auto& child : node->children) {
        if (child->visible) {
            child->row = static_cast<int>(node->shown.size());
            node->shown.push_back(child.get());
        } else {
            child->row = -1;
        }
    }
}

void ContactTreeModel::relayout(const QList<QPersistentModelIndex>& parents, QAbstractItemModel::LayoutChangeHint hint,
                                const std::function<void()>& change)
{
    emit layoutAboutToBeChanged(parents, hint);
    // Persistent indexes are noted by node before `change` runs and placed at each node's new row
    // afterwards; a node that became hidden gets an invalid index.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<ContactNode*, int>> held;
    held.reserve(before.size());
    for (const QModelIndex& index : before)
        held.emplace_back(node(index), index.column());

    change();

    QModelIndexList after;
    after.reserve(before.size());
    for (const auto& [heldNode, column] : held) {
        const QModelIndex now = modelIndex(heldNode);
        after.append(now.isValid() ? createIndex(now.row(), column, heldNode) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged(parents, hint);
}

void ContactTreeModel::setComposeMode(ComposeMode composeMode)
{
    m_composeMode = composeMode;
    if (!isEmpty()) {
        std::vector<ContactNode*> flipped;
        walkBelow(m_root.get(), [&](ContactNode* n) {
            // Only contacts can flip, as folders are always visible; a node flips when its flag
            // differs from what the new mode shows.
            if (n->isContact() && n->visible != ContactTreeRules::isShown(*n->entry, m_composeMode))
                flipped.push_back(n);
        });
        if (!flipped.empty()) {
            relayout({}, QAbstractItemModel::NoLayoutChangeHint, [&] {
                std::vector<ContactNode*> parents;
                parents.reserve(flipped.size());
                for (ContactNode* n : flipped) {
                    n->visible = !n->visible;
                    parents.push_back(n->parent);
                }
                // Sorted and made unique so each parent's `shown` list is rebuilt once, however
                // many of its children flipped.
                std::sort(parents.begin(), parents.end());
                parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
                for (ContactNode* parent : parents)
                    rebuildShown(parent);
            });
        }
    }
    // Counts are redone after every mode change, flipped nodes or not.
    recountFolders();
}

void ContactTreeModel::recountFolders()
{
    if (isEmpty())
        return;
    // Only folders whose count changed come back, and of those only the ones with an index are
    // repainted.
    for (const ContactNode* changed : FolderCounts::recount(*m_root)) {
        const QModelIndex index = modelIndex(changed);
        if (index.isValid())
            emit dataChanged(index, index, {Qt::DisplayRole, Qt::ToolTipRole});
    }
}

// ------------------------------------------------------------- pictures

void ContactTreeModel::setRecipientCheck(ContactTreeRules::RecipientCheck check)
{
    m_isRecipient = std::move(check);
}

void ContactTreeModel::setExpanded(const QModelIndex& index, bool expanded)
{
    ContactNode* n = node(index);
    // An unchanged state emits nothing; only the picture role changes, as the folder picture
    // follows the expanded state.
    if (!n || n->expanded == expanded)
        return;
    n->expanded = expanded;
    emit dataChanged(index, index, {ImageRole});
}

void ContactTreeModel::entryChanged(const ContactEntry* entry)
{
    // An entry with no node gives an invalid index, and nothing is emitted.
    const QModelIndex index = modelIndex(nodeOfEntry(entry));
    if (index.isValid())
        emit dataChanged(index, index);
}

// ------------------------------------------------------------------ order

void ContactTreeModel::sortChildren(ContactNode* node, Qt::SortOrder order)
{
    // Fewer than two children have no order to change.
    if (!node || node->children.size() < 2)
        return;

    const auto sort = [this, node, order] {
        m_order.sort(node->children, order);
        rebuildShown(node);
    };
    // A node without an index has no rows in any view, so it is sorted without layout signals.
    if (!isExposed(node)) {
        sort();
        return;
    }
    QList<QPersistentModelIndex> parents;
    // The invisible root has no index, so sorting the source roots passes an empty parent list.
    if (node != m_root.get())
        parents.append(QPersistentModelIndex(modelIndex(node)));
    relayout(parents, QAbstractItemModel::VerticalSortHint, sort);
}

// ----------------------------------------------------------------- taking

QList<ContactEntryPtr> ContactTreeModel::contactsToTake(const ContactNode* firstSelected) const
{
    return ContactTreeRules::contactsToTake(firstSelected, m_isRecipient);
}

ContactEntryPtr ContactTreeModel::findTakeableContact(qint32 id) const
{
    return ContactTreeRules::findTakeableContact(m_root.get(), id, m_isRecipient);
}

QList<ContactEntryPtr> ContactTreeModel::contactsBelow(const ContactNode* node) const
{
    return ContactTreeRules::contactsBelow(node);
}

void ContactTreeModel::forEachEntry(const std::function<void(const ContactEntry&)>& visit) const
{
    walkBelow(m_root.get(), [&visit](const ContactNode* n) {
        if (n->entry)
            visit(*n->entry);
    });
}

// ------------------------------------------------------- QAbstractItemModel

QModelIndex ContactTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column != 0)
        return {};
    // An invalid parent stands for the invisible root.
    const ContactNode* p = parent.isValid() ? node(parent) : m_root.get();
    if (!p || row >= static_cast<int>(p->shown.size()))
        return {};
    return createIndex(row, 0, p->shown[row]);
}

QModelIndex ContactTreeModel::parent(const QModelIndex& child) const
{
    const ContactNode* n = node(child);
    // Source roots hang under the invisible root and so have no parent index.
    if (!n || !n->parent || n->parent == m_root.get())
        return {};
    return createIndex(n->parent->row, 0, n->parent);
}

int ContactTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const ContactNode* p = parent.isValid() ? node(parent) : m_root.get();
    return p ? static_cast<int>(p->shown.size()) : 0;
}

int ContactTreeModel::columnCount(const QModelIndex& /*parent*/) const
{
    return 1;
}

QVariant ContactTreeModel::data(const QModelIndex& index, int role) const
{
    const ContactNode* n = node(index);
    if (!n || !n->entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ContactTreeText::displayText(*n);
    case Qt::ToolTipRole:
        return ContactTreeText::toolTip(*n);
    case ImageRole:
        // The picture goes out as the int of its ContactImage value.
        return static_cast<int>(ContactTreeRules::image(n, m_isRecipient));
    default:
        return {};
    }
}

Qt::ItemFlags ContactTreeModel::flags(const QModelIndex& index) const
{
    // Drops are offered everywhere (the recipient list's drags may land on
    // any row or on empty space); the view decides with contactTreeDropAction.
    const ContactNode* n = node(index);
    if (!n)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // Only folders can be expanded.
    if (n->isContact())
        f |= Qt::ItemNeverHasChildren;
    return f;
}

QStringList ContactTreeModel::mimeTypes() const
{
    return {ContactTreeMime::format()};
}

QMimeData* ContactTreeModel::mimeData(const QModelIndexList& indexes) const
{
    QList<qint32> ids;
    for (const QModelIndex& index : indexes) {
        const ContactNode* n = node(index);
        // Nodes without an entry are skipped; with none left, encode returns null.
        if (n && n->entry)
            ids.append(n->entry->entryId);
    }
    return ContactTreeMime::encode(ids);
}

Qt::DropActions ContactTreeModel::supportedDragActions() const
{
    // Drags out of the tree only copy; the nodes stay where they are.
    return Qt::CopyAction;
}
