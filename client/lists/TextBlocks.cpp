/*
 * Holds the text blocks read from the database given by setDatabase(), which may be null, and the
 * ID of the block last inserted into the message. Each change opens the database, works through a
 * TextBlockStore on its connection, and then calls reload(), which reads every block again and
 * emits changed(). remove() and create() reload only on success; overwriteCurrent() always
 * reloads. m_removedHere keeps the IDs deleted in this run.
 */
#include "lists/TextBlocks.h"

#include "contacts/ChangedElsewhere.h"
#include "contacts/DatabaseErrorText.h"
#include "database/ColumnLengths.h"
#include "database/Database.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kNoDatabase = u"Die Datenbank steht nicht zur Verfügung."_s;

// True for each code unit up to the space (the C0 controls included), for any Unicode space, and
// for any other control character.
bool blankOrControl(QChar c)
{
    return c.unicode() <= u' ' || c.isSpace() || c.category() == QChar::Other_Control;
}

} // namespace

TextBlocks::TextBlocks(LogSink log, QObject* parent)
    : QObject(parent)
    , m_log(std::move(log))
{
}

void TextBlocks::fail(const QString& sentence, const QString& detail)
{
    m_lastError = databaseErrorText(sentence, detail);
}

bool TextBlocks::openDatabase(const QString& failedSentence)
{
    if (!m_database) {
        m_lastError = failedSentence + u' ' + kNoDatabase;
        return false;
    }
    if (m_database->open())
        return true;
    // A missing file leaves no error of its own behind.
    const QString path = m_database->filePath();
    // The database's own error is used for a server or for an existing file. For a local file that
    // does not exist, the sentence names its path instead.
    fail(failedSentence, m_database->server() || QFileInfo::exists(path)
                             ? m_database->lastError()
                             : u"Die Datei %1 ist nicht vorhanden."_s.arg(path));
    return false;
}

// changed() is emitted even when the read failed, so the menus are rebuilt from the kept list.
TextBlocks::ReadResult TextBlocks::reload()
{
    const ReadResult result = read();
    emit changed();
    return result;
}

TextBlocks::ReadResult TextBlocks::read()
{
    const QString sentence = u"Die Textbausteine konnten nicht gelesen werden."_s;
    if (!m_database) {
        m_lastError = sentence + u' ' + kNoDatabase;
        return ReadResult::Failed;
    }
    if (!m_database->open()) {
        const QString path = m_database->filePath();
        // A missing local file is only logged and returns FileMissing without touching
        // m_lastError; any other open failure is Failed.
        if (!m_database->server() && !QFileInfo::exists(path)) {
            if (m_log)
                m_log(u"öffnen von "_s + path + u" fehlgeschlagen!"_s);
            return ReadResult::FileMissing;
        }
        fail(sentence, m_database->lastError());
        return ReadResult::Failed;
    }
    TextBlockStore store(m_database->connection());
    std::optional<QList<TextBlockRecord>> read = store.list();
    if (!read) {
        fail(sentence, store.lastError());
        return ReadResult::Failed;
    }
    const int longest = nameColumnLength();
    for (TextBlockRecord& block : *read)
        block.name = ColumnLengths::cut(block.name, longest);
    // m_blocks is replaced only after the whole read succeeded, with each name cut to the length
    // of the name column.
    m_blocks = std::move(*read);
    return ReadResult::Read;
}

std::optional<TextBlockRecord> TextBlocks::byId(qint32 id) const
{
    for (const TextBlockRecord& block : m_blocks) {
        if (block.id == id)
            return block;
    }
    return std::nullopt;
}

std::optional<TextBlocks::Insertion> TextBlocks::insertion(qint32 id, const QString& sendTime) const
{
    const std::optional<TextBlockRecord> block = byId(id);
    if (!block)
        return std::nullopt;
    return Insertion {block->text, insertedCaption(block->name, sendTime)};
}

bool TextBlocks::overwriteCurrent(const QString& text)
{
    // Without a current block this returns true at once, with no database access and no reload.
    if (m_currentId <= 0)
        return true;
    const QString sentence = u"Der Textbaustein konnte nicht gespeichert werden."_s;
    bool written = openDatabase(sentence);
    if (written) {
        TextBlockStore store(m_database->connection());
        written = store.updateText(m_currentId, text);
        // A row that is gone because this object deleted it (m_removedHere) counts as written and
        // keeps m_currentId. A row that is gone for any other reason clears m_currentId.
        if (!written && store.rowGone() && m_removedHere.contains(m_currentId)) {
            // The user deleted it here: nothing to store, and nothing to say.
            written = true;
        } else if (!written && store.rowGone()) {
            // Deleted at another workstation: nothing was stored, and the
            // menus lose it.
            m_lastError = ChangedElsewhere::textBlockGone();
            m_currentId = 0;
        } else if (!written) {
            fail(sentence, store.lastError());
        }
    }
    // reload() may put a read failure into m_lastError. The caller is to get the write's own
    // outcome, so the earlier error is restored afterwards.
    const QString error = m_lastError;
    reload(); // the character counts in the menus change
    m_lastError = error;
    return written;
}

bool TextBlocks::remove(qint32 id)
{
    const QString sentence = u"Der Textbaustein konnte nicht gelöscht werden."_s;
    if (!openDatabase(sentence))
        return false;
    TextBlockStore store(m_database->connection());
    if (!store.remove(id)) {
        fail(sentence, store.lastError());
        return false;
    }
    // Remembered so that a later overwriteCurrent() of this ID passes quietly; m_currentId is left
    // as it was.
    m_removedHere.insert(id);
    reload();
    return true;
}

std::optional<qint32> TextBlocks::create(const QString& name, const QString& text)
{
    if (const QString why = refusal(name, text); !why.isEmpty()) {
        m_lastError = why;
        return std::nullopt;
    }
    const QString sentence = u"Der Textbaustein konnte nicht gespeichert werden."_s;
    if (!openDatabase(sentence))
        return std::nullopt;
    TextBlockStore store(m_database->connection());
    const std::optional<qint32> id = store.insert(name, text);
    if (!id) {
        fail(sentence, store.lastError());
        return std::nullopt;
    }
    reload();
    return id;
}

QString TextBlocks::nameRefusal(const QString& name)
{
    if (trimmed(name).isEmpty())
        return u"Sie haben keine Bezeichnung für den Textbaustein angegeben"_s;
    // A column length of 0 or less sets no bound on the name, and kNameFieldLength is not checked
    // here.
    if (const int longest = nameColumnLength(); longest > 0 && name.size() > longest)
        return u"Die Bezeichnung des Textbausteins darf höchstens %1 Zeichen lang sein."_s.arg(longest);
    return {};
}

QString TextBlocks::textRefusal(const QString& text)
{
    if (trimmed(text).isEmpty())
        return u"Sie haben keine Text für den Textbaustein angegeben"_s;
    if (length(text) > kTextFieldLength)
        return u"Der Text des Textbausteins darf höchstens %1 Zeichen lang sein."_s.arg(kTextFieldLength);
    return {};
}

QString TextBlocks::refusal(const QString& name, const QString& text)
{
    if (QString why = nameRefusal(name); !why.isEmpty())
        return why;
    return textRefusal(text);
}

// Example: "\t Gruß \n" gives "Gruß". A text made only of blanks and control characters gives an
// empty string.
QString TextBlocks::trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && blankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Example: "a\nb" gives 3 + 1 - 0 = 4, and "a\r\nb" gives 4 + 1 - 1 = 4, so a stored CR LF is not
// counted twice.
int TextBlocks::length(const QString& text)
{
    // A text read from an older file may already hold CR LF pairs.
    return int(text.size() + text.count(u'\n') - text.count(u"\r\n"_s));
}

// rightJustified() pads but does not cut, so position 2 shows "[02]" and position 100 shows
// "[100]".
QString TextBlocks::menuCaption(int position, const TextBlockRecord& block)
{
    return u'[' + QString::number(position).rightJustified(2, u'0') + u"]  "_s + block.name + u" ("_s
           + QString::number(length(block.text)) + u" Zeichen)"_s;
}

// With a send time the caption gets a second bracket, e.g. " Textbaustein [Gruß]  [Versand: 12:30]
// ", with two blanks between the brackets.
QString TextBlocks::insertedCaption(const QString& name, const QString& sendTime)
{
    QString caption = u" Textbaustein ["_s + name + u"] "_s;
    if (!sendTime.isEmpty())
        caption += u" [Versand: "_s + sendTime + u"] "_s;
    return caption;
}

int TextBlocks::nameColumnLength()
{
    return ColumnLengths::of(u"textbaustein"_s, u"bezeichnung"_s);
}
