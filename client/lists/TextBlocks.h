#pragma once

#include "base/LogSink.h"
#include "database/TextBlockStore.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class Database;

// The stored text blocks as the program holds them: the list in memory (by
// name, as the database gives it), the block last inserted into the message,
// and every change to the table. The window and the command-line program
// both work through this class; nothing here shows anything, failures come
// back as German sentences.
class TextBlocks : public QObject
{
    Q_OBJECT

public:
    // The limits of the new-text-block dialog.
    static constexpr int kNameFieldLength = 30;
    static constexpr int kTextFieldLength = 918;

    enum class ReadResult {
        Read,        // the list is what the table holds now
        FileMissing, // logged; the list is kept as it was
        Failed,      // the list is kept as it was; lastError() says why
    };

    // What inserting a block into the message does.
    struct Insertion
    {
        QString text;    // replaces the message
        QString caption; // of the message group, until the next edit
    };

    explicit TextBlocks(LogSink log, QObject* parent = nullptr);

    // The database the blocks live in; null while there is none.
    void setDatabase(Database* database) { m_database = database; }

    // Reads every block anew. A missing database file writes the log line
    // and keeps the list; so does any other failure, reported in lastError.
    ReadResult reload();

    const QList<TextBlockRecord>& blocks() const { return m_blocks; }
    std::optional<TextBlockRecord> byId(qint32 id) const;

    // The block last inserted into the message; 0 for none.
    qint32 currentId() const { return m_currentId; }
    // The message became empty: no block counts as inserted any more.
    void forgetCurrent() { m_currentId = 0; }

    // What inserting the block with this ID puts into the message; nullopt
    // when the list has no such block. `sendTime` is the scheduled send
    // time as the window shows it, empty when none.
    std::optional<Insertion> insertion(qint32 id, const QString& sendTime) const;
    // The block was inserted into the message.
    void setCurrentId(qint32 id) { m_currentId = id; }

    // Writes the message text into the current block and reads the list
    // again. Without a current block nothing happens, nor for one the user
    // deleted here. False (lastError) when the database refused, or when
    // the block was deleted at another workstation: then nothing is written
    // and no block counts as inserted any more.
    bool overwriteCurrent(const QString& text);

    // Deletes the block and reads the list again; the current block stays
    // as it was, even when it was this one. False (lastError) when the
    // database refused; the list is then not read again.
    bool remove(qint32 id);

    // Stores a new block, name and text as given, and reads the list again.
    // nullopt (lastError) when the input is refused or the database failed.
    std::optional<qint32> create(const QString& name, const QString& text);

    // Why a new block with this name and text cannot be stored; empty when
    // it can. The same rules as the dialog's, plus the length of the name
    // column, so that no input reaches the database that it would refuse.
    static QString refusal(const QString& name, const QString& text);
    static QString nameRefusal(const QString& name);
    static QString textRefusal(const QString& text);

    // Blanks and control characters at both ends removed.
    static QString trimmed(const QString& text);
    // Characters of a text as the counters show them: a line break counts
    // as two, as it does in the message.
    static int length(const QString& text);
    // The menu entry of a block at a position counted from 1:
    // "[02]  Gruß (17 Zeichen)".
    static QString menuCaption(int position, const TextBlockRecord& block);
    // The message group's caption after inserting a block.
    static QString insertedCaption(const QString& name, const QString& sendTime);
    // The longest name the table takes.
    static int nameColumnLength();

    const QString& lastError() const { return m_lastError; }

signals:
    // The list was read anew (also when it stayed the same).
    void changed();

private:
    ReadResult read();
    bool openDatabase(const QString& failedSentence);
    void fail(const QString& sentence, const QString& detail);

    LogSink m_log;
    Database* m_database = nullptr;
    QList<TextBlockRecord> m_blocks;
    qint32 m_currentId = 0;
    QSet<qint32> m_removedHere;
    QString m_lastError;
};
