/*
 * Connects the text-block store to the menus and the compose area. The new-block commands open a
 * dialog, and the save command overwrites the current block with the draft's SMS text. Each change
 * in the store rebuilds the insert and delete submenus, one entry per block that carries the
 * block's id. Inserting puts a block's text into the draft and marks that block current, and
 * textBlockForgotten from the compose area clears the mark. While a job runs, inserting is blocked
 * and its submenu is disabled.
 */
#include "shell/TextBlocksController.h"

#include "base/UserPrompts.h"
#include "database/Database.h"
#include "lists/TextBlocks.h"
#include "lists/widgets/TextBlockDialog.h"
#include "messaging/SendTime.h"
#include "shell/AccessKeys.h"
#include "shell/ComposeController.h"
#include "shell/MainCommands.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

namespace {

// A name shown as a menu entry as it is: '&' would mark a shortcut letter
// and a tab would start the shortcut column.
QString menuText(QString caption)
{
    // '&' is doubled first, so 'A&B' becomes 'A&&B' and shows one '&'.
    caption.replace(u'&', u"&&"_s);
    caption.replace(u'\t', u' ');
    return caption;
}

} // namespace

TextBlocksController::TextBlocksController(MainCommands& commands, ComposeController& compose, UserPrompts& prompts,
                                           LogSink log, QWidget* window)
    : QObject(window)
    , m_commands(commands)
    , m_compose(compose)
    , m_prompts(prompts)
    , m_window(window)
    , m_blocks(new TextBlocks(std::move(log), this))
    , m_dialogRunner([](TextBlockDialog& dialog) { return dialog.exec(); })
{
    // Three commands share one slot, so each of them opens the same dialog.
    for (Command command : {Command::NewTextBlock, Command::NewTextBlockButton, Command::NewTextBlockFromFileMenu})
        connect(commands.action(command), &QAction::triggered, this, &TextBlocksController::newTextBlock);
    connect(commands.action(Command::SaveTextBlock), &QAction::triggered, this,
            &TextBlocksController::saveCurrentBlock);
    connect(&compose, &ComposeController::textBlockForgotten, m_blocks, &TextBlocks::forgetCurrent);
    // The submenus keep the state they were built with until the start-up
    // reads the blocks.
    connect(m_blocks, &TextBlocks::changed, this, &TextBlocksController::fillMenus);
}

void TextBlocksController::readAtStartup(Database* database, bool databaseUsable)
{
    m_blocks->setDatabase(database);
    // For a database that is unusable but has a server, no read is tried; the menus are still
    // built from whatever the store holds.
    if (!databaseUsable && database && database->server()) {
        fillMenus();
        return;
    }
    // A failed read is shown only when the database is usable.
    if (m_blocks->reload() == TextBlocks::ReadResult::Failed && databaseUsable)
        m_prompts.showError(m_blocks->lastError());
}

void TextBlocksController::fillMenus()
{
    QMenu* insertMenu = m_commands.menu(Menu::InsertTextBlock);
    QMenu* deleteMenu = m_commands.menu(Menu::DeleteTextBlock);
    // Both submenus are emptied and rebuilt together, with the same caption for a block in each,
    // numbered from 1. The entries capture the block's id and not its index.
    insertMenu->clear();
    deleteMenu->clear();
    const QList<TextBlockRecord>& blocks = m_blocks->blocks();
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const qint32 id = blocks.at(i).id;
        const QString caption = menuText(TextBlocks::menuCaption(int(i + 1), blocks.at(i)));
        QAction* insert = insertMenu->addAction(caption);
        insert->setData(id);
        connect(insert, &QAction::triggered, this, [this, id] { insertBlock(id); });
        QAction* remove = deleteMenu->addAction(caption);
        remove->setData(id);
        connect(remove, &QAction::triggered, this, [this, id] { deleteBlock(id); });
    }
    // Access keys are assigned only after every entry exists.
    assignAccessKeys(insertMenu);
    assignAccessKeys(deleteMenu);
    updateMenuStates();
}

void TextBlocksController::updateMenuStates()
{
    const bool any = !m_blocks->blocks().isEmpty();
    // Deleting stays possible during a job; only inserting is locked.
    m_commands.menu(Menu::InsertTextBlock)->menuAction()->setEnabled(any && !m_jobRunning);
    m_commands.menu(Menu::DeleteTextBlock)->menuAction()->setEnabled(any);
}

void TextBlocksController::setJobRunning(bool running)
{
    m_jobRunning = running;
    updateMenuStates();
}

void TextBlocksController::newTextBlock()
{
    TextBlockDialog dialog(*m_blocks, m_prompts, m_window);
    m_dialogRunner(dialog);
}

void TextBlocksController::insertBlock(qint32 id)
{
    // An entry triggered while a job runs does nothing, even when its submenu was already open.
    if (m_jobRunning)
        return;
    const std::optional<TextBlocks::Insertion> insertion =
        m_blocks->insertion(id, SendTime::germanForm(m_compose.sendDate()));
    if (!insertion)
        return;
    // Replacing the text forgets the block inserted before; this one
    // counts from here on.
    m_compose.insertTextBlock(insertion->text, insertion->caption);
    // The block is marked current only after its text is in, so a later save overwrites this
    // block.
    m_blocks->setCurrentId(id);
}

void TextBlocksController::deleteBlock(qint32 id)
{
    if (!m_prompts.confirm(u"Wollen Sie diesen Textbaustein wirklich löschen ?"_s))
        return;
    if (!m_blocks->remove(id))
        m_prompts.showError(m_blocks->lastError());
}

void TextBlocksController::saveCurrentBlock()
{
    // Only the draft's SMS text is written into the current block; on failure the store's error is
    // shown.
    if (!m_blocks->overwriteCurrent(m_compose.draft().smsText))
        m_prompts.showError(m_blocks->lastError());
}
