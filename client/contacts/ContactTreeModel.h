#pragma once

#include "contacts/ComposeMode.h"
#include "contacts/ContactEntry.h"
#include "contacts/ContactImage.h"
#include "contacts/ContactMenuRules.h"
#include "contacts/ContactNode.h"
#include "contacts/ContactOrder.h"
#include "contacts/ContactTreeRules.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

// The address book: one top-level folder per contact source, their folders
// and contacts. Hidden contacts (no number for the current show type) are
// not rows of the model at all, so a view never has to hide rows one by
// one; a change of show type is one layout change that keeps the view's
// expanded folders and its selection of the contacts that stay visible.
//
// Every node except the invisible root carries an entry. The operations
// that walk the tree (taking, counting, the reminder's walk) see hidden
// nodes too and check the visible flag where the rule says so. What is
// shown and taken, the folder counts, the texts, the order and the drag
// format each have their own file; the model keeps the nodes and tells its
// views what changed. Main thread only, the reminder's walk included.
class ContactTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        // The ContactImage of a node, as int. The model names the kind of
        // picture only; the view chooses how it looks.
        ImageRole = Qt::UserRole + 1,
    };

    explicit ContactTreeModel(QObject* parent = nullptr);
    ~ContactTreeModel() override;

    // Numbers for contact entries and own-contacts subfolders: the first
    // call gives 1, and a number is never handed out twice in a run, even
    // when the source that got it is read again.
    qint32 nextEntryId();
    // The number last handed out (0 before the first), without taking one.
    qint32 entryCounter() const { return m_entryCounter; }

    // Building. Contacts get their visibility from the current show type as
    // they are added; folders are always visible and show their contact
    // count unless the reader says otherwise. Null entries are refused
    // (nullptr result). A reader adds the rows of one query with
    // addContacts, which announces them as one insertion.
    ContactNode* addSourceRoot(ContactEntryPtr entry, FolderCount count = FolderCount::Shown);
    ContactNode* addFolder(ContactNode* parent, ContactEntryPtr entry, FolderCount count = FolderCount::Shown);
    ContactNode* addContact(ContactNode* parent, ContactEntryPtr entry);
    void addContacts(ContactNode* parent, const QList<ContactEntryPtr>& entries);

    // Deletes a node with its subtree; the nodes' references to their
    // entries are released.
    void removeNode(ContactNode* node);
    // Deletes the first top-level folder of that source with everything
    // below it; false when there is none.
    bool removeSourceRoot(ContactSource source);

    // Structure.
    bool isEmpty() const;
    ContactNode* rootNode() const { return m_root.get(); } // invisible, carries no entry
    ContactNode* topLevelRoot(ContactSource source) const;
    ContactNode* node(const QModelIndex& index) const;     // null for an invalid index
    QModelIndex modelIndex(const ContactNode* node) const; // invalid when hidden or the root
    // The node that shows an entry, null when none does. The first call
    // after a source's read maps that source's nodes.
    ContactNode* nodeOfEntry(const ContactEntry* entry) const;
    ContactNodeInfo nodeInfo(const ContactNode* node) const;

    // Show type and folder counts.
    ComposeMode composeMode() const { return m_composeMode; }
    void setComposeMode(ComposeMode composeMode);
    void recountFolders();

    // Whether a contact stands in the recipient list: the list owns that
    // state, the tree asks for its pictures and for what may still be
    // taken. Without a check no contact is a recipient.
    void setRecipientCheck(ContactTreeRules::RecipientCheck check);
    bool isRecipient(const ContactEntry& entry) const { return m_isRecipient && m_isRecipient(entry); }

    // The view reports expanding and collapsing; an expanded folder shows
    // the open-folder image.
    void setExpanded(const QModelIndex& index, bool expanded);

    // Sorts the direct children of a node as one layout change: German,
    // case-insensitive by save-as name, folders first ascending and last
    // descending, equal names in their order (ContactOrder).
    void sortChildren(ContactNode* node, Qt::SortOrder order);

    // Contacts that a double click, ">" or a drop on the recipient list
    // takes for the first selected node: for a folder every visible contact
    // below it at any depth, for a contact itself, in both cases only those
    // that are not recipients yet. Tree order.
    QList<ContactEntryPtr> contactsToTake(const ContactNode* firstSelected) const;
    // The first contact in tree order with this ID that may still be taken,
    // visible or not; null when there is none.
    ContactEntryPtr findTakeableContact(qint32 id) const;
    // Every contact below a folder at any depth, visible or not, in tree
    // order; for a contact the contact itself. What a drop copies.
    QList<ContactEntryPtr> contactsBelow(const ContactNode* node) const;
    // An entry's recipient mark (or another member) changed: repaint its node.
    void entryChanged(const ContactEntry* entry);

    // Visits every entry in tree order, hidden ones included.
    void forEachEntry(const std::function<void(const ContactEntry&)>& visit) const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    enum class EntryKind { Any, ContactsOnly };
    static QList<ContactEntryPtr> single(ContactEntryPtr entry);
    ContactNode* insertEntries(ContactNode* parent, const QList<ContactEntryPtr>& entries,
                               FolderCount count = FolderCount::Hidden, EntryKind kind = EntryKind::Any);
    // `visible` as ContactTreeRules::isShown() says for the current show type.
    ContactNode* append(ContactNode* parent, ContactEntryPtr entry, bool visible, FolderCount count);
    bool isExposed(const ContactNode* node) const;
    void rebuildShown(ContactNode* node);
    void forgetSubtree(const ContactNode* node);
    void mapNewNodes() const;
    // Runs `change` (which may reorder and hide or show rows anywhere below
    // the given parents) as one layout change, moving the persistent indexes
    // along with their nodes.
    void relayout(const QList<QPersistentModelIndex>& parents, QAbstractItemModel::LayoutChangeHint hint,
                  const std::function<void()>& change);

    std::unique_ptr<ContactNode> m_root;
    // Which node shows an entry. A source's read adds thousands of nodes and
    // never asks, so new nodes are mapped when the map is asked for next,
    // and after a folder's removal the map is rebuilt then.
    mutable QHash<const ContactEntry*, ContactNode*> m_nodeOfEntry;
    mutable std::vector<ContactNode*> m_unmappedNodes;
    mutable bool m_nodeMapStale = false;
    qint32 m_entryCounter = 0;
    ComposeMode m_composeMode = ComposeMode::Sms;
    ContactTreeRules::RecipientCheck m_isRecipient;
    ContactOrder m_order;
};
