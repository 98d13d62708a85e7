/*
 * Exercises the folder menu's contact import and export on a window whose own contacts hold one
 * folder, Kunden, with one contact. SetUp replaces the controller's file chooser with one that
 * returns exportFile for a save and importFile otherwise. It also replaces the preview runner with
 * one that records the preview table's row count, the notes in its eighth column, the summary and
 * the import button's state, then accepts or cancels by acceptPreview. Tests select a tree node,
 * set these fields, trigger a command, and check the tree, the status panel and what the preview
 * recorded.
 */
#include "common/TestFiles.h"
#include "contacts/ContactNode.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/widgets/ContactTreeView.h"
#include "shell/AddressBookController.h"
#include "shell/ContactTransferController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"
#include "transfer/widgets/ContactImportDialog.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;

namespace {

// The folder menu's import and export on a window whose own contacts hold
// a folder "Kunden" with Jürgen Müller in it, worked by the test in place
// of the user.
class ContactTransferWindowTest : public ::testing::Test, protected MainWindowFixture
{
protected:
    void SetUp() override
    {
        OwnContactRecord record;
        record.salutation = u"Herr"_s;
        record.firstName = u"Jürgen"_s;
        record.lastName = u"Müller"_s;
        record.fileAs = u"Müller, Jürgen"_s;
        record.mobile = u"0171 1234567"_s;
        addOwnContacts(u"Kunden"_s, {record});
        start();
        transfer().setFileChooser([this](bool save) { return save ? exportFile : importFile; });
        transfer().setPreviewRunner([this](ContactImportDialog& dialog) {
            previewRows = dialog.table()->rowCount();
            for (int row = 0; row < dialog.table()->rowCount(); ++row)
                previewNotes << dialog.table()->item(row, 7)->text();
            summary = dialog.summary()->text();
            importEnabled = dialog.importButton()->isEnabled();
            // False cancels the import at the preview, true lets it go ahead.
            return acceptPreview;
        });
    }

    ContactTransferController& transfer() { return *window().contactTransfer(); }
    ContactTreeModel& tree() { return window().contactTree(); }

    // An empty name gives the own contacts root itself. Otherwise it gives the first direct child
    // folder with that name, or nullptr when none matches or there is no root; deeper folders are
    // not searched.
    const ContactNode* ownNode(const QString& name)
    {
        const ContactNode* root = tree().topLevelRoot(ContactSource::OwnContacts);
        if (name.isEmpty() || !root)
            return root;
        for (const auto& child : root->children)
            if (child->entry->isFolder && child->entry->folderName() == name)
                return child.get();
        return nullptr;
    }

    void select(const ContactNode* node)
    {
        // An ASSERT in a void helper ends only the helper; the calling test goes on with whatever
        // was selected before.
        ASSERT_NE(node, nullptr);
        ContactTreeView* view = window().addressBook()->contactTreeView();
        // ClearAndSelect with Rows makes the node the only selected row, and the import's target
        // follows it, as the two summaries show.
        view->selectionModel()->select(tree().modelIndex(node),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QStringList namesIn(const QString& folder)
    {
        QStringList names;
        // A null folder from ownNode is passed on as is. Sorting makes the comparison independent
        // of tree order.
        for (const ContactEntryPtr& contact : tree().contactsBelow(ownNode(folder)))
            names << contact->fileAs().toString();
        names.sort();
        return names;
    }

    QString importFile = QStringLiteral(TAVRIN_TEST_DATA_DIR "/transfer/office-de.csv");
    QString exportFile;
    bool acceptPreview = true;
    int previewRows = 0;
    QStringList previewNotes;
    QString summary;
    bool importEnabled = false;
};

TEST_F(ContactTransferWindowTest, theFolderMenuImportsAfterThePreviewAndTheTreeShowsTheNewContacts)
{
    select(ownNode(u"Kunden"_s));
    QAction* import = window().commands()->action(Command::ImportContacts);
    // Refreshes the commands for the new selection before their visibility is checked.
    window().addressBook()->updateCommands();
    EXPECT_TRUE(import->isVisible());

    // Cancelled at the preview: nothing is stored.
    acceptPreview = false;
    import->trigger();
    ASSERT_GT(previewRows, 0);
    EXPECT_TRUE(importEnabled);
    EXPECT_EQ(namesIn(u"Kunden"_s), QStringList {u"Müller, Jürgen"_s});
    // Müller is already in Kunden, so the first preview row is expected to be marked as skipped
    // for that reason.
    EXPECT_TRUE(previewNotes.first().startsWith(u"übersprungen: bereits im Ordner vorhanden"_s))
        << previewNotes.first().toStdString();
    EXPECT_TRUE(summary.endsWith(u"in „Kunden“ übernommen."_s)) << summary.toStdString();

    acceptPreview = true;
    previewNotes.clear();
    import->trigger();
    const QStringList names = namesIn(u"Kunden"_s);
    EXPECT_GT(names.size(), 1);
    EXPECT_TRUE(names.contains(u"Schmidt, Anna"_s)) << names.join(u" | "_s).toStdString();
    EXPECT_EQ(names.count(u"Müller, Jürgen"_s), 1) << "the one already there is not doubled";
    // One row matched the existing Müller, so the reported count is the folder's size less one.
    EXPECT_EQ(window().statusPanels().panel(StatusPanelId::SendState).text,
              u"%1 Kontakte importiert"_s.arg(names.size() - 1));

    // The same file again: every row is already there.
    previewNotes.clear();
    previewRows = 0;
    // Selects the folder again before importing once more, so the import again targets Kunden.
    select(ownNode(u"Kunden"_s));
    import->trigger();
    ASSERT_GT(previewRows, 0);
    // Every row is already in the folder, so the preview leaves nothing to import.
    EXPECT_FALSE(importEnabled) << previewNotes.join(u" | "_s).toStdString();
    EXPECT_EQ(namesIn(u"Kunden"_s), names);
}

TEST_F(ContactTransferWindowTest, theRootExportsEveryOwnContactAndAFileThatIsNoAddressBookIsRefused)
{
    // The chosen name has no extension; the export is read back under it with .vcf appended.
    exportFile = dir.filePath(u"alle"_s);
    select(ownNode({}));
    window().commands()->action(Command::ExportContacts)->trigger();
    EXPECT_EQ(window().statusPanels().panel(StatusPanelId::SendState).text, u"1 Kontakte exportiert"_s);
    const QByteArray card = readFile(exportFile + u".vcf"_s);
    EXPECT_TRUE(card.startsWith("BEGIN:VCARD")) << card.left(40).toStdString();
    EXPECT_TRUE(card.contains("VERSION:4.0"));
    EXPECT_TRUE(QString::fromUtf8(card).contains(u"Müller"_s));

    importFile = dir.filePath(u"notes.txt"_s);
    ASSERT_TRUE(writeFile(importFile, "just some words\n"));
    select(ownNode(u"Kunden"_s));
    window().commands()->action(Command::ImportContacts)->trigger();
    // The file is refused before any preview is shown, with exactly one error prompt.
    EXPECT_EQ(previewRows, 0) << "no preview for a file that is no address book";
    ASSERT_EQ(prompts.errors.size(), 1);

    // Into the root: the summary names it.
    importFile = QStringLiteral(TAVRIN_TEST_DATA_DIR "/transfer/office-de.csv");
    // Cancelling is enough here, since only the summary shown in the preview is checked.
    acceptPreview = false;
    select(ownNode({}));
    window().commands()->action(Command::ImportContacts)->trigger();
    EXPECT_TRUE(summary.endsWith(u"in „eigene Kontaktdaten“ übernommen."_s)) << summary.toStdString();
}

} // namespace
