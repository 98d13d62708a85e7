/*
 * Tests the contact tree view against a small model built by TreeViewFixture: one folder and one
 * contact under each of two source roots, shown fully expanded. It covers the view's settings, the
 * delegate's pictures following model state, and double clicks that toggle folders but activate
 * only contacts. It also covers right-click selection with the context-menu signal, and the rule
 * that decides what each kind of drag does on each target. Drags are driven by sending enter, move
 * and drop events straight to the viewport.
 */
#include "contacts/widgets/ContactTreeView.h"

#include "common/ContactFixtures.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/widgets/ContactImageDelegate.h"
#include "contacts/widgets/RecipientListView.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Outlook
//   Kunden
//     Meier, Anna
// eigene Kontaktdaten
//   Freunde (group 7)
//     Zander, Ute
struct TreeViewFixture
{
    // The own-contacts folder carries group 7, which copy requests report. The recipient check
    // looks in `recipients`, which the tests fill later. Showing at a fixed size and expanding
    // everything gives each row an on-screen rectangle.
    TreeViewFixture()
    {
        outlook = model.addSourceRoot(folderEntry(u"Outlook"_s, ContactSource::Outlook));
        kunden = model.addFolder(outlook, folderEntry(u"Kunden"_s, ContactSource::Outlook));
        meier = model.addContact(kunden, contactEntry(1, u"Meier, Anna"_s, u"0171"_s, {}, ContactSource::Outlook));
        own = model.addSourceRoot(folderEntry(u"eigene Kontaktdaten"_s, ContactSource::OwnContacts));
        freunde = model.addFolder(own, ownFolderEntry(u"Freunde"_s, ContactSource::OwnContacts, 7));
        zander =
            model.addContact(freunde, contactEntry(2, u"Zander, Ute"_s, u"0172"_s, {}, ContactSource::OwnContacts));
        model.setRecipientCheck([this](const ContactEntry& e) { return recipients.contains(&e); });
        view.resize(300, 400);
        view.show();
        view.expandAll();
    }

    QModelIndex at(const ContactNode* node) const { return model.modelIndex(node); }
    // Row centres are in viewport coordinates, which is where the mouse and drag events are sent.
    QPoint centre(const ContactNode* node) const { return view.visualRect(at(node)).center(); }
    void select(const ContactNode* node)
    {
        view.selectionModel()->select(at(node), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QSet<const ContactEntry*> recipients;
    ContactTreeModel model;
    // Declared after model on purpose: members are built in declaration order, and the view is
    // built from the model.
    ContactTreeView view {model};
    ContactNode* outlook = nullptr;
    ContactNode* kunden = nullptr;
    ContactNode* meier = nullptr;
    ContactNode* own = nullptr;
    ContactNode* freunde = nullptr;
    ContactNode* zander = nullptr;
};

// A double click as the platform delivers it: press and release, then the
// double-click event.
void doubleClick(QWidget* widget, const QPoint& pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
}

} // namespace

// The image role follows model state: a contact's picture changes once it becomes a recipient, and
// a folder's kind switches between OpenFolder and Folder as the view expands or collapses it.
TEST(ContactTreeView, showsTheModelWithImagesAndReportsExpansion)
{
    TreeViewFixture f;
    EXPECT_EQ(f.view.objectName(), u"contactTree"_s);
    EXPECT_TRUE(f.view.uniformRowHeights());
    EXPECT_EQ(f.view.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(f.view.dragEnabled());
    EXPECT_TRUE(f.view.acceptDrops());
    EXPECT_GE(f.view.autoExpandDelay(), 0) << "dragging over a closed folder opens it";

    // The delegate draws the kind of picture the model names for a node.
    const auto* delegate = qobject_cast<const ContactImageDelegate*>(f.view.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const auto picture = [&](const ContactNode* node) {
        return delegate->picture(static_cast<ContactImage>(f.at(node).data(ContactTreeModel::ImageRole).toInt()));
    };
    for (const ContactNode* node : {f.kunden, f.meier})
        EXPECT_FALSE(picture(node).isNull());
    const qint64 free = picture(f.meier).cacheKey();
    f.recipients.insert(f.meier->entry.get());
    // The model is told the entry changed before its picture is read again.
    f.model.entryChanged(f.meier->entry.get());
    EXPECT_FALSE(picture(f.meier).isNull());
    EXPECT_NE(picture(f.meier).cacheKey(), free) << "a recipient looks different";

    EXPECT_EQ(f.at(f.kunden).data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::OpenFolder));
    f.view.collapse(f.at(f.kunden));
    EXPECT_EQ(f.at(f.kunden).data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::Folder));
    f.view.expand(f.at(f.kunden));
    EXPECT_EQ(f.at(f.kunden).data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::OpenFolder));
}

TEST(ContactTreeView, doubleClickOpensFoldersAndTakesOnlyContacts)
{
    TreeViewFixture f;
    // Counts contactActivated, which folders must never emit.
    QSignalSpy take(&f.view, &ContactTreeView::contactActivated);
    f.view.collapse(f.at(f.freunde));

    // Freunde starts collapsed: the first double click opens it and the second closes it.
    doubleClick(f.view.viewport(), f.centre(f.freunde));
    EXPECT_TRUE(f.view.isExpanded(f.at(f.freunde)));
    doubleClick(f.view.viewport(), f.centre(f.freunde));
    EXPECT_FALSE(f.view.isExpanded(f.at(f.freunde)));
    EXPECT_EQ(take.count(), 0) << "a folder is only opened or closed";

    doubleClick(f.view.viewport(), f.centre(f.meier));
    EXPECT_EQ(take.count(), 1);
    EXPECT_EQ(f.view.firstSelectedNode(), f.meier);
}

TEST(ContactTreeView, rightClickSelectsTheNodeUnderTheMouseForTheMenu)
{
    TreeViewFixture f;
    QMenu menu;
    menu.addAction(u"x"_s);
    f.view.setPopupMenu(&menu);
    QList<ContactNodeInfo> opened;
    QObject::connect(&f.view, &ContactTreeView::contextMenuAboutToOpen,
                     [&](const ContactNodeInfo& info) { opened << info; });

    // A right click outside the current selection replaces it with the single row under the mouse.
    f.select(f.meier);
    QTest::mousePress(f.view.viewport(), Qt::RightButton, {}, f.centre(f.freunde));
    QTest::mouseRelease(f.view.viewport(), Qt::RightButton, {}, f.centre(f.freunde));
    EXPECT_EQ(f.view.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(f.view.firstSelectedNode(), f.freunde);

    // A right click inside a selection of several keeps them all.
    f.view.selectionModel()->select(f.at(f.zander), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mousePress(f.view.viewport(), Qt::RightButton, {}, f.centre(f.zander));
    EXPECT_EQ(f.view.selectionModel()->selectedRows().size(), 2);
    // firstSelectedNode follows tree order, so the folder ranks before its contact.
    EXPECT_EQ(f.view.firstSelectedNode(), f.freunde) << "the first in tree order, not the one clicked";

    // The menu opens on a context-menu event, sent here directly. The signal carries the first
    // selected node's info: an own-contacts folder that is not top level.
    QContextMenuEvent event(QContextMenuEvent::Mouse, f.centre(f.zander),
                            f.view.viewport()->mapToGlobal(f.centre(f.zander)));
    QCoreApplication::sendEvent(f.view.viewport(), &event);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, ContactNodeKind::Folder);
    EXPECT_EQ(opened[0].source, ContactSource::OwnContacts);
    EXPECT_FALSE(opened[0].topLevel);
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}

// Tree drags are accepted only on an own-contacts root or folder, and each drop requests a copy
// with that folder's group: 0 for the root, 7 for Freunde. Recipient-list drags are accepted
// anywhere and report recipientsDropped. Other content is refused. The spies count over all cases,
// so removedAfter and copiedGroups are running totals.
TEST(ContactTreeView, dropsFollowTheDragOverRule)
{
    TreeViewFixture f;
    QSignalSpy removed(&f.view, &ContactTreeView::recipientsDropped);
    QSignalSpy copied(&f.view, &ContactTreeView::copyToFolderRequested);

    const auto treeDrag = [&] { return f.model.mimeData({f.at(f.meier)}); };
    const auto listDrag = [] {
        auto* data = new QMimeData;
        data->setData(RecipientListView::mimeFormat(), "0");
        return data;
    };
    const auto otherDrag = [] {
        auto* data = new QMimeData;
        data->setText(u"Meier"_s);
        return data;
    };
    // Three pixels above the viewport's bottom edge, below every row.
    const QPoint emptySpace(5, f.view.viewport()->height() - 3);

    const struct
    {
        const char* what;
        std::function<QMimeData*()> content;
        QPoint at;
        bool accepted;
        int removedAfter;
        QList<qint32> copiedGroups;
    } cases[] = {
        {"tree on own root", treeDrag, f.centre(f.own), true, 0, {0}},
        {"tree on own subfolder", treeDrag, f.centre(f.freunde), true, 0, {0, 7}},
        {"tree on own contact", treeDrag, f.centre(f.zander), false, 0, {0, 7}},
        {"tree on Outlook folder", treeDrag, f.centre(f.kunden), false, 0, {0, 7}},
        {"tree on empty space", treeDrag, emptySpace, false, 0, {0, 7}},
        {"list on a contact", listDrag, f.centre(f.meier), true, 1, {0, 7}},
        {"list on empty space", listDrag, emptySpace, true, 2, {0, 7}},
        {"foreign text", otherDrag, f.centre(f.own), false, 2, {0, 7}},
    };
    for (const auto& c : cases) {
        // The events do not take the mime data, so the test owns it.
        std::unique_ptr<QMimeData> data(c.content());
        QDragEnterEvent enter(c.at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(f.view.viewport(), &enter);
        QDragMoveEvent move(c.at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(f.view.viewport(), &move);
        EXPECT_EQ(move.isAccepted(), c.accepted) << c.what;
        QDropEvent drop(c.at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(f.view.viewport(), &drop);
        EXPECT_EQ(drop.isAccepted(), c.accepted) << c.what;
        EXPECT_EQ(removed.count(), c.removedAfter) << c.what;
        QList<qint32> groups;
        for (const QList<QVariant>& call : copied)
            groups << call.at(0).toInt();
        EXPECT_EQ(groups, c.copiedGroups) << c.what;
    }

    // A widget of another window is no source for this tree.
    QWidget elsewhere;
    std::unique_ptr<QMimeData> data(listDrag());
    EXPECT_EQ(f.view.dropDecision(data.get(), &elsewhere, f.centre(f.own)), ContactTreeDrop::Refuse);
    // The same list drag, with the view itself as its source, removes recipients.
    EXPECT_EQ(f.view.dropDecision(data.get(), &f.view, f.centre(f.own)), ContactTreeDrop::RemoveRecipients);
}

TEST(ContactTreeView, draggingOverAClosedFolderOpensIt)
{
    TreeViewFixture f;
    f.view.collapse(f.at(f.freunde));
    std::unique_ptr<QMimeData> data(f.model.mimeData({f.at(f.meier)}));
    const QPoint over = f.centre(f.freunde);
    // The view opens the folder under the mouse pointer once the pause is over.
    QCursor::setPos(f.view.viewport()->mapToGlobal(over));
    QDragEnterEvent enter(over, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.view.viewport(), &enter);
    QDragMoveEvent move(over, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.view.viewport(), &move);
    EXPECT_TRUE(move.isAccepted()) << "an own-contacts folder takes tree drags";
    // Polls until the view's auto-expand delay has passed and the folder is open.
    QTRY_VERIFY(f.view.isExpanded(f.at(f.freunde)));
    // Ends the simulated drag that the enter event started.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(f.view.viewport(), &leave);
}
