/*
 * Copies folders, contacts, text blocks and distribution lists from the source connection's
 * database into the target's inside one write transaction on the target, skipping what the target
 * already holds. run() resets the result, the folder map and the error, then calls copyFolders,
 * copyContacts, copyTextBlocks and copyLists in that order. The first step that returns false ends
 * the chain, and the target transaction then rolls back. copyFolders must run before copyContacts
 * because it fills m_folderIds, which maps source folder ids to target ids. Duplicates are found
 * by keys built from row values and counted as multisets, so that two equal source rows use up at
 * most two equal target rows.
 */
#include "database/DatabaseCopy.h"

#include "database/DatabaseConnection.h"
#include "database/DistributionListStore.h"
#include "database/FolderStore.h"
#include "database/RowValues.h"
#include "database/SqlStatement.h"
#include "database/TextBlockStore.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Folder 1 is the default folder; both databases are assumed to have it, and a contact whose group
// is NULL belongs to it.
constexpr qint32 kDefaultFolder = 1;

using Column = RowValues::Column;
using Type = RowValues::Type;

// Every column of kontakte but its number and its folder.
const QList<Column>& contactColumns()
{
    static const QList<Column> columns {
        {u"title"_s, Type::Text},    {u"firstname"_s, Type::Text},   {u"lastname"_s, Type::Text},
        {u"fullname"_s, Type::Text}, {u"companyname"_s, Type::Text}, {u"birthday"_s, Type::Date},
        {u"fileas"_s, Type::Text},   {u"phone"_s, Type::Text},       {u"telefon"_s, Type::Text},
        {u"telefax"_s, Type::Text},
    };
    return columns;
}

// Every column of verteilerlistedaten but its number and its list.
const QList<Column>& memberColumns()
{
    static const QList<Column> columns {
        {u"title"_s, Type::Text},    {u"firstname"_s, Type::Text},   {u"lastname"_s, Type::Text},
        {u"fullname"_s, Type::Text}, {u"companyname"_s, Type::Text}, {u"fileas"_s, Type::Text},
        {u"phone"_s, Type::Text},
    };
    return columns;
}

// Joins the column names with ", ", each with the prefix in front. An empty prefix gives the
// column list, and ":" gives the placeholders: title and firstname become ":title, :firstname".
QString names(const QList<Column>& columns, const QString& prefix)
{
    QStringList names;
    for (const Column& column : columns)
        names << prefix + column.name;
    return names.join(u", "_s);
}

// The rows of a query with the values of `columns`, each with the row
// itself for the columns that are not among them.
struct ReadRow
{
    SqlRow row;
    RowValues values;
};

// Collects every row the statement selects. On failure it writes the statement's error through
// `error`, which must not be null, and returns nullopt.
std::optional<QList<ReadRow>> readRows(SqlStatement& statement, const QList<Column>& columns, QString* error)
{
    QList<ReadRow> rows;
    if (statement.selectEach([&](const SqlRow& row) { rows.append({row, RowValues(columns, row)}); }))
        return rows;
    *error = statement.lastError();
    return std::nullopt;
}

// A contact's folder as the program reads it: NULL is the default folder.
qint32 folderOf(const SqlRow& row)
{
    return row.isNull(u"group") ? kDefaultFolder : row.integer(u"group");
}

// The folder is part of the key, so the same person in two folders counts as two contacts.
QString contactKey(const RowValues& values, qint32 folder)
{
    return values.key() + u'|' + QString::number(folder);
}

QString textBlockKey(const TextBlockRecord& block)
{
    // The name's length in front keeps name and text apart once they are joined. Name "ab" with
    // text "c" gives "2:abc", and name "a" with text "bc" gives "1:abc", so the two do not
    // collide.
    return QString::number(block.name.size()) + u':' + block.name + block.text;
}

// Takes one row with this key out of the target's rows, if there is one.
bool takeMatch(QHash<QString, int>& present, const QString& key)
{
    // `present` counts the target rows for each key, and each match uses one of them up. With two
    // equal contacts in the target and three in the source, the first two are skipped and the
    // third is inserted.
    const auto found = present.find(key);
    if (found == present.end() || found.value() == 0)
        return false;
    --found.value();
    return true;
}

} // namespace

DatabaseCopy::DatabaseCopy(DatabaseConnection& source, DatabaseConnection& target)
    : m_source(source)
    , m_target(target)
{
}

bool DatabaseCopy::fail(const QString& what, const QString& reason)
{
    m_lastError = what + u": "_s + reason;
    return false;
}

std::optional<DatabaseCopyResult> DatabaseCopy::run()
{
    // Everything is reset so the same DatabaseCopy can run again.
    m_result = {};
    m_folderIds.clear();
    m_lastError.clear();
    QString error;
    // && stops at the first step that fails, and transaction() then rolls back everything written
    // to the target so far.
    const bool copied =
        m_target.transaction([this] { return copyFolders() && copyContacts() && copyTextBlocks() && copyLists(); },
                             &error);
    if (copied)
        return m_result;
    // A failure of the transaction itself leaves no reason of the copy's own.
    if (m_lastError.isEmpty())
        m_lastError = error;
    return std::nullopt;
}

bool DatabaseCopy::copyFolders()
{
    const QString failed = u"Die Ordner konnten nicht kopiert werden"_s;
    FolderStore source(m_source);
    FolderStore target(m_target);
    const std::optional<QList<FolderRecord>> sourceFolders = source.list();
    if (!sourceFolders)
        return fail(failed, source.lastError());
    // A missing default folder is no failure here; only a non-empty lastError() counts as one.
    const std::optional<FolderRecord> sourceDefault = source.byId(kDefaultFolder);
    if (!source.lastError().isEmpty())
        return fail(failed, source.lastError());
    const std::optional<QList<FolderRecord>> targetFolders = target.list();
    if (!targetFolders)
        return fail(failed, target.lastError());
    const std::optional<FolderRecord> targetDefault = target.byId(kDefaultFolder);
    if (!target.lastError().isEmpty())
        return fail(failed, target.lastError());

    // Both have the default folder, whatever its name; a folder named like
    // it goes there as well, found first among folders of the same name.
    m_folderIds.insert(kDefaultFolder, kDefaultFolder);
    if (sourceDefault)
        ++m_result.folders.skipped;
    // `known` starts with the target's default and existing folders and grows with each folder
    // inserted. Two source folders with the same name therefore end up in one target folder.
    QList<FolderRecord> known;
    if (targetDefault)
        known << *targetDefault;
    known << *targetFolders;
    for (const FolderRecord& folder : *sourceFolders) {
        // FolderStore::sameName decides what counts as the same name. The first match wins, and
        // the target's default is checked first.
        const auto same = std::find_if(known.cbegin(), known.cend(), [&folder](const FolderRecord& candidate) {
            return FolderStore::sameName(candidate.name, folder.name);
        });
        if (same != known.cend()) {
            m_folderIds.insert(folder.id, same->id);
            ++m_result.folders.skipped;
            continue;
        }
        const std::optional<qint32> id = target.insert(folder.name);
        if (!id)
            return fail(failed, target.lastError());
        m_folderIds.insert(folder.id, *id);
        known.append({*id, folder.name});
        ++m_result.folders.copied;
    }
    return true;
}

bool DatabaseCopy::copyContacts()
{
    const QString failed = u"Die Kontakte konnten nicht kopiert werden"_s;
    // ORDER BY ID makes the inserts follow the source's order.
    const QString select = u"SELECT ID, [group], "_s + names(contactColumns(), {}) + u" FROM kontakte ORDER BY ID"_s;
    QString error;
    SqlStatement readTarget(m_target, select);
    const std::optional<QList<ReadRow>> targetRows = readRows(readTarget, contactColumns(), &error);
    if (!targetRows)
        return fail(failed, error);
    QHash<QString, int> present;
    for (const ReadRow& row : *targetRows)
        ++present[contactKey(row.values, folderOf(row.row))];

    SqlStatement readSource(m_source, select);
    const std::optional<QList<ReadRow>> sourceRows = readRows(readSource, contactColumns(), &error);
    if (!sourceRows)
        return fail(failed, error);
    SqlStatement insert(m_target, u"INSERT INTO kontakte ([group], "_s + names(contactColumns(), {})
                                      + u") VALUES (:group, "_s + names(contactColumns(), u":"_s) + u")"_s);
    for (const ReadRow& row : *sourceRows) {
        // A source folder missing from m_folderIds yields 0. Such a contact is compared and
        // written as if it were in the default folder, and it is counted in contactsWithoutFolder.
        const qint32 targetFolder = m_folderIds.value(folderOf(row.row), 0);
        const bool folderMissing = targetFolder == 0;
        if (takeMatch(present, contactKey(row.values, folderMissing ? kDefaultFolder : targetFolder))) {
            ++m_result.contacts.skipped;
            continue;
        }
        // The default folder is written as the program writes it for a new
        // contact: no folder at all.
        const bool unfiled = folderMissing || row.row.isNull(u"group");
        insert.bind(u"group"_s, unfiled ? QVariant() : QVariant(targetFolder));
        // The one prepared insert is reused, with every value bound again for each row.
        row.values.bindTo(insert);
        if (!insert.exec())
            return fail(failed, insert.lastError());
        ++m_result.contacts.copied;
        if (folderMissing)
            ++m_result.contactsWithoutFolder;
    }
    return true;
}

bool DatabaseCopy::copyTextBlocks()
{
    const QString failed = u"Die Textbausteine konnten nicht kopiert werden"_s;
    TextBlockStore source(m_source);
    TextBlockStore target(m_target);
    const std::optional<QList<TextBlockRecord>> targetBlocks = target.list();
    if (!targetBlocks)
        return fail(failed, target.lastError());
    const std::optional<QList<TextBlockRecord>> sourceBlocks = source.list();
    if (!sourceBlocks)
        return fail(failed, source.lastError());
    QHash<QString, int> present;
    for (const TextBlockRecord& block : *targetBlocks)
        ++present[textBlockKey(block)];
    for (const TextBlockRecord& block : *sourceBlocks) {
        if (takeMatch(present, textBlockKey(block))) {
            ++m_result.textBlocks.skipped;
            continue;
        }
        if (!target.insert(block.name, block.text))
            return fail(failed, target.lastError());
        ++m_result.textBlocks.copied;
    }
    return true;
}

namespace {

// The members of one list, in the order they were saved.
std::optional<QList<ReadRow>> readMembers(DatabaseConnection& connection, qint32 listId, QString* error)
{
    SqlStatement statement(connection, u"SELECT "_s + names(memberColumns(), {})
                                           + u" FROM verteilerlistedaten WHERE verteilerlisteID=:list ORDER BY ID"_s);
    statement.bind(u"list"_s, listId);
    return readRows(statement, memberColumns(), error);
}

// The members as a multiset: what two lists with the same members share.
QStringList memberKeys(const QList<ReadRow>& members)
{
    QStringList keys;
    for (const ReadRow& member : members)
        keys << member.values.key();
    keys.sort();
    return keys;
}

} // namespace

bool DatabaseCopy::copyLists()
{
    const QString failed = u"Die Verteilerlisten konnten nicht kopiert werden"_s;
    DistributionListStore source(m_source);
    DistributionListStore target(m_target);
    // Only the lists the program shows: one without members is no list to
    // the user, and on the target it would only take its name.
    const std::optional<QList<DistributionListSummary>> lists = source.summaries();
    if (!lists)
        return fail(failed, source.lastError());
    SqlStatement insertMember(m_target, u"INSERT INTO verteilerlistedaten (verteilerlisteID, "_s
                                            + names(memberColumns(), {}) + u") VALUES (:list, "_s
                                            + names(memberColumns(), u":"_s) + u")"_s);
    QString error;
    for (const DistributionListSummary& list : *lists) {
        const std::optional<QList<ReadRow>> members = readMembers(m_source, list.id, &error);
        if (!members)
            return fail(failed, error);
        // Here nullopt means the lookup failed and 0 means there is no list of this name in the
        // target.
        const std::optional<qint32> existing = target.idByName(list.name);
        if (!existing)
            return fail(failed, target.lastError());
        // A list whose name already exists in the target is never merged or changed. If its
        // members are equal it counts as skipped; if they differ, its name goes into
        // conflictingLists and both lists stay as they are.
        if (*existing != 0) {
            const std::optional<QList<ReadRow>> targetMembers = readMembers(m_target, *existing, &error);
            if (!targetMembers)
                return fail(failed, error);
            if (memberKeys(*targetMembers) == memberKeys(*members))
                ++m_result.lists.skipped;
            else
                m_result.conflictingLists << list.name;
            continue;
        }
        const std::optional<qint32> id = target.insert(list.name);
        if (!id)
            return fail(failed, target.lastError());
        for (const ReadRow& member : *members) {
            // The new list's id is bound again for each member, alongside that member's values.
            insertMember.bind(u"list"_s, *id);
            member.values.bindTo(insertMember);
            if (!insertMember.exec())
                return fail(failed, insertMember.lastError());
        }
        ++m_result.lists.copied;
        // copiedMembers counts only the members of lists created here.
        m_result.copiedMembers += int(members->size());
    }
    return true;
}
