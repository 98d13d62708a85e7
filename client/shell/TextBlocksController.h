#pragma once

#include "base/LogSink.h"

#include <QObject>

#include <functional>

class ComposeController;
class Database;
class MainCommands;
class TextBlockDialog;
class TextBlocks;
class UserPrompts;
class QWidget;

// The text blocks in the main window: the two generated submenus
// ("Textbaustein einfügen" in the message's context menu, "Textbaustein
// löschen" under "Bearbeiten"), inserting a block into the SMS text,
// "Textbaustein speichern" over the block last inserted, and the dialog
// "Textbaustein erfassen" from the menu and the tool bar.
class TextBlocksController : public QObject
{
    Q_OBJECT

public:
    // Runs the dialog (exec() unless a test answers it).
    using DialogRunner = std::function<int(TextBlockDialog& dialog)>;

    TextBlocksController(MainCommands& commands, ComposeController& compose, UserPrompts& prompts, LogSink log,
                         QWidget* window);

    TextBlocks& blocks() { return *m_blocks; }

    // The start-up step "Lese Textbausteine...": the blocks of this database
    // (none without one). A failure is shown only when the database is
    // usable; an unusable one is reported once by the start-up itself, and
    // a server that was just found unusable is not waited for again.
    void readAtStartup(Database* database, bool databaseUsable);

    void setDialogRunner(DialogRunner runner) { m_dialogRunner = std::move(runner); }

public slots:
    void newTextBlock();
    void insertBlock(qint32 id);
    void deleteBlock(qint32 id);
    void saveCurrentBlock();
    // Both submenus anew from the list.
    void fillMenus();
    // While a send job runs the message takes no block.
    void setJobRunning(bool running);

private:
    void updateMenuStates();

    MainCommands& m_commands;
    ComposeController& m_compose;
    UserPrompts& m_prompts;
    QWidget* m_window;
    TextBlocks* m_blocks;
    bool m_jobRunning = false;
    DialogRunner m_dialogRunner;
};
