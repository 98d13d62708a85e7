#pragma once

#include "settings/ContactFolderSelection.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// What the page "Kontakte" gives back on OK.
struct ContactSourcesChoice
{
    bool ownContacts = false;
    QStringList externalFolders;     // ticked folders of the external store, in tree order
    bool ownContactsClicked = false; // the user changed a tick of that source
    bool externalClicked = false;
};

// The external store's folders, or nothing when the store cannot be reached.
using ContactFolderLister = std::function<std::optional<QList<ContactStoreFolder>>()>;

// "Kontakte": the contact sources with check boxes, the own contacts and
// the external store with its chosen folders. Filled when first shown;
// "Kontakte-Ordner neu einlesen" lists the store's folders under its node.
class ContactSourcesPage : public QWidget
{
    Q_OBJECT

public:
    ContactSourcesPage(ContactFolderLister lister, QWidget* parent = nullptr);

    // The first fill: the stored switch and folder selection, without
    // asking the store.
    void fill(bool ownContacts, const QStringList& chosenFolders);
    bool isFilled() const { return m_filled; }

    // With the external node (or a folder below it) the one selected node:
    // the store's folders under it, the chosen ones ticked. A store that
    // cannot be reached leaves the chosen folders as they are.
    void listStoreFolders();
    // Only the external node lists its store's folders.
    bool canListStoreFolders() const;

    ContactSourcesChoice choice() const;

    QTreeWidget* tree() const { return m_tree; }
    QTreeWidgetItem* ownContactsNode() const { return m_ownContacts; }
    QTreeWidgetItem* externalNode() const { return m_external; }

signals:
    void currentNodeChanged();

private:
    void rebuild(bool ownContacts, const QStringList& chosenFolders);
    void addChosenFolders(const QStringList& chosenFolders);
    void addListedFolders(QTreeWidgetItem* parent, const QList<ContactStoreFolder>& folders,
                          const QStringList& chosenFolders);
    QTreeWidgetItem* addFolderNode(QTreeWidgetItem* parent, const QString& name, bool ticked);
    void noteClick(QTreeWidgetItem* item);
    bool selectionIsExternal() const;

    ContactFolderLister m_lister;
    QTreeWidget* m_tree;
    QLabel* m_storeMissing;
    QTreeWidgetItem* m_ownContacts = nullptr;
    QTreeWidgetItem* m_external = nullptr;
    bool m_filled = false;
    bool m_building = false;
    bool m_ownContactsClicked = false;
    bool m_externalClicked = false;
};
