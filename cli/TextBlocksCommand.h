#pragma once

#include <QStringList>

#include <optional>

struct CliContext;
class QTextStream;
class StandardInput;
class TextBlocks;

// "textblocks": the stored text blocks through the same rules as the
// window. "list" prints the entries as the menus number them, "show" the
// text of one block, "add" stores a new one, "delete" removes one. A block
// is named by its number in the list or by its name.
class TextBlocksCommand
{
public:
    TextBlocksCommand(CliContext& context, QTextStream& out, QTextStream& err, StandardInput& in);

    // `arguments` starts after the word "textblocks".
    int run(const QStringList& arguments);

    static QString usageText();

private:
    int list(TextBlocks& blocks);
    int show(TextBlocks& blocks, const QString& which);
    int add(TextBlocks& blocks, const QString& name, QString text);
    int remove(TextBlocks& blocks, const QString& which);
    // The position (from 0) of the block meant; nullopt after saying why.
    std::optional<qsizetype> find(const TextBlocks& blocks, const QString& which);
    int usage();

    CliContext& m_context;
    QTextStream& m_out;
    QTextStream& m_err;
    StandardInput& m_in;
};
