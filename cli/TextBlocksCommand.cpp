/*
 * Carries out the four textblocks verbs. run checks the verb and argument count, opens and
 * initialises the database, loads the blocks, then hands the loaded TextBlocks to list, show, add
 * or remove. show and remove resolve their argument through find, which takes a list number or an
 * exact name and prints why when it cannot pick one block. add reads "-" from standard input,
 * normalises line ends and checks the text with TextBlocks::refusal before creating it.
 */
#include "cli/TextBlocksCommand.h"

#include "cli/CliContext.h"
#include "cli/ConsolePrompts.h"
#include "cli/StandardInput.h"
#include "database/Database.h"
#include "lists/TextBlocks.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

TextBlocksCommand::TextBlocksCommand(CliContext& context, QTextStream& out, QTextStream& err, StandardInput& in)
    : m_context(context)
    , m_out(out)
    , m_err(err)
    , m_in(in)
{
}

QString TextBlocksCommand::usageText()
{
    return u"Aufruf: tavrinsms-cli textblocks list\n"
           "        tavrinsms-cli textblocks show NUMMER|NAME\n"
           "        tavrinsms-cli textblocks add NAME TEXT   (TEXT \"-\": von der Standardeingabe lesen)\n"
           "        tavrinsms-cli textblocks delete NUMMER|NAME"_s;
}

int TextBlocksCommand::usage()
{
    m_err << usageText() << Qt::endl;
    return CliUsage;
}

int TextBlocksCommand::run(const QStringList& arguments)
{
    const QString verb = arguments.value(0);
    const qsizetype count = arguments.size();
    // Checking the count first keeps a wrong call from opening the database at all. For example,
    // "show" with no name goes straight to usage.
    const bool known = (verb == u"list" && count == 1) || (verb == u"show" && count == 2)
                       || (verb == u"add" && count == 3) || (verb == u"delete" && count == 2);
    if (!known)
        return usage();

    ConsolePrompts prompts(m_err);
    Database database(m_context.paths, m_context.log.sink(), prompts);
    if (!m_context.initializeDatabase(database)) {
        m_err << "Die Datenbank kann nicht verwendet werden: " << database.lastError() << Qt::endl;
        return CliFailed;
    }
    TextBlocks blocks(m_context.log.sink());
    blocks.setDatabase(&database);
    // Anything short of a full read ends the run, so no verb works on a partial list. When the
    // store gives no message, a generic one is printed.
    if (blocks.reload() != TextBlocks::ReadResult::Read) {
        m_err << (blocks.lastError().isEmpty() ? u"Die Textbausteine konnten nicht gelesen werden."_s
                                               : blocks.lastError())
              << Qt::endl;
        return CliFailed;
    }

    if (verb == u"list")
        return list(blocks);
    if (verb == u"show")
        return show(blocks, arguments[1]);
    if (verb == u"add")
        return add(blocks, arguments[1], arguments[2]);
    // Only "delete" can remain after the check above.
    return remove(blocks, arguments[1]);
}

int TextBlocksCommand::list(TextBlocks& blocks)
{
    const QList<TextBlockRecord>& all = blocks.blocks();
    // Numbering starts at 1, the same numbers find accepts before it subtracts one.
    for (qsizetype i = 0; i < all.size(); ++i)
        m_out << TextBlocks::menuCaption(int(i + 1), all.at(i)) << Qt::endl;
    return CliOk;
}

std::optional<qsizetype> TextBlocksCommand::find(const TextBlocks& blocks, const QString& which)
{
    const QList<TextBlockRecord>& all = blocks.blocks();
    // A number, also as the list prints it ("[02]"), is a position.
    static const QRegularExpression number(u"^\\[?(\\d+)\\]?$"_s);
    // "[02]" and "2" both give position 2, which is index 1. "0" or a number past the end is
    // refused and the stored count is printed. A name made only of digits is always taken as a
    // number.
    if (const QRegularExpressionMatch match = number.match(which.trimmed()); match.hasMatch()) {
        bool ok = false;
        const qsizetype position = match.captured(1).toLongLong(&ok);
        if (ok && position >= 1 && position <= all.size())
            return position - 1;
        m_err << "Es gibt keinen Textbaustein Nummer " << which.trimmed() << " (gespeichert: " << all.size() << ")."
              << Qt::endl;
        return std::nullopt;
    }
    std::optional<qsizetype> found;
    // Names compare exactly, including case and surrounding spaces, since `which` is not trimmed
    // here. A second match makes the name ambiguous, and nothing is chosen.
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).name != which)
            continue;
        if (found) {
            m_err << "Mehrere Textbausteine heißen \"" << which << "\"; bitte die Nummer angeben." << Qt::endl;
            return std::nullopt;
        }
        found = i;
    }
    if (!found)
        m_err << "Kein Textbaustein heißt \"" << which << "\"." << Qt::endl;
    return found;
}

int TextBlocksCommand::show(TextBlocks& blocks, const QString& which)
{
    const std::optional<qsizetype> position = find(blocks, which);
    if (!position)
        return CliUsage;
    m_out << blocks.blocks().at(*position).text << Qt::endl;
    return CliOk;
}

int TextBlocksCommand::add(TextBlocks& blocks, const QString& name, QString text)
{
    if (text == u"-") {
        const std::optional<QString> input = m_in.readAll();
        if (!input) {
            m_err << StandardInput::invalidText() << Qt::endl << "Es wurde nichts gespeichert." << Qt::endl;
            return CliUsage;
        }
        text = *input;
        // The line end that closes a file or an echo is no part of the text.
        if (text.endsWith(u'\n'))
            text.chop(1);
        if (text.endsWith(u'\r'))
            text.chop(1);
    }
    // Line breaks as the window keeps them.
    text.replace(u"\r\n"_s, u"\n"_s);
    if (const QString why = TextBlocks::refusal(name, text); !why.isEmpty()) {
        m_err << why << Qt::endl << "Es wurde nichts gespeichert." << Qt::endl;
        return CliUsage;
    }
    const std::optional<qint32> id = blocks.create(name, text);
    if (!id) {
        m_err << blocks.lastError() << Qt::endl;
        return CliFailed;
    }
    const QList<TextBlockRecord>& all = blocks.blocks();
    // The new block is looked up by its id, so the printed number is its actual place in the list.
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).id == *id)
            m_out << TextBlocks::menuCaption(int(i + 1), all.at(i)) << Qt::endl;
    }
    return CliOk;
}

int TextBlocksCommand::remove(TextBlocks& blocks, const QString& which)
{
    const std::optional<qsizetype> position = find(blocks, which);
    if (!position)
        return CliUsage;
    // Copied before removal so its name can still be printed once the list has changed.
    const TextBlockRecord block = blocks.blocks().at(*position);
    if (!blocks.remove(block.id)) {
        m_err << blocks.lastError() << Qt::endl;
        return CliFailed;
    }
    // The confirmation goes to standard error and leaves standard output empty.
    m_err << "Textbaustein \"" << block.name << "\" gelöscht." << Qt::endl;
    return CliOk;
}
