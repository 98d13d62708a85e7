#pragma once

#include <QObject>

#include <functional>

class AddressBookController;
class ContactImportDialog;
class Database;
class MainCommands;
class StatusPanels;
class UserPrompts;
class QWidget;

// "Kontakte importieren..." and "Kontakte exportieren..." of the tree's
// folder menu: a vCard or CSV file into the chosen folder of the own
// contacts after a preview, and a folder (on the root: every own contact)
// out to a vCard or CSV file.
class ContactTransferController : public QObject
{
    Q_OBJECT

public:
    // Asks for a file to read (save: to write; the second part is the
    // chosen format's filter); empty when the user cancelled.
    using FileChooser = std::function<QString(bool save)>;
    // Shows the preview and returns whether to import.
    using PreviewRunner = std::function<bool(ContactImportDialog&)>;

    ContactTransferController(Database& database, AddressBookController& addressBook, MainCommands& commands,
                              StatusPanels& statusPanels, UserPrompts& prompts, std::function<void()> rereadOwn,
                              QWidget* window);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setPreviewRunner(PreviewRunner runner) { m_runPreview = std::move(runner); }

public slots:
    void importIntoSelectedFolder();
    void exportSelectedFolder();

private:
    struct Target
    {
        qint32 folderId = 0;
        QString name;
        bool root = false;
    };
    bool selectedTarget(Target& target) const;

    Database& m_database;
    AddressBookController& m_addressBook;
    StatusPanels& m_statusPanels;
    UserPrompts& m_prompts;
    std::function<void()> m_rereadOwn;
    QWidget* m_window;
    FileChooser m_chooseFile;
    PreviewRunner m_runPreview;
};
