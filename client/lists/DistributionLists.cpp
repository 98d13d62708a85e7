/*
 * Keeps the list summaries last read and the ID of the list last loaded, and runs each database
 * operation as open, work, close on the main connection. A change of several rows goes through
 * connection().transaction() with a lambda that returns false to roll back and leaves the store's
 * reason in `why`. The transaction's own `detail` is used only when `why` stayed empty. fail()
 * builds lastError() from a German sentence and that reason and returns false, so callers can
 * return it directly.
 */
#include "lists/DistributionLists.h"

#include "contacts/DatabaseErrorText.h"
#include "database/ColumnLengths.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace {

// Used by maxNameLength() when ColumnLengths::of() gives 0 or less, so names are then cut and
// checked at 40 UTF-16 units.
constexpr int kDefaultNameLength = 40;

// Leading sentences for fail(). kSaveFailed and kCreateFailed also say what the rollback left
// behind; kLoadedListGone becomes the whole lastError() with no database detail.
const QString kReadFailed = u"Die Verteilerlisten konnten nicht gelesen werden."_s;
const QString kLoadFailed = u"Die Verteilerliste konnte nicht geladen werden."_s;
const QString kSaveFailed =
    u"Die Verteilerliste konnte nicht gespeichert werden. Die bisher gespeicherten Empfänger bleiben erhalten."_s;
const QString kCreateFailed = u"Die Verteilerliste konnte nicht angelegt werden. Es wurde nichts gespeichert."_s;
const QString kDeleteFailed = u"Die Verteilerliste konnte nicht gelöscht werden."_s;
const QString kLoadedListGone = u"Die geladene Verteilerliste gibt es nicht mehr. Speichern Sie die Empfänger "
                                u"bitte als neue Verteilerliste."_s;

} // namespace

DistributionLists::DistributionLists(Database& database, LogSink log)
    : m_database(database)
    , m_log(std::move(log))
    , m_listStore(database.connection())
    , m_memberStore(database.connection())
{
}

std::optional<DistributionListSummary> DistributionLists::find(qint32 id) const
{
    for (const DistributionListSummary& list : m_lists) {
        if (list.id == id)
            return list;
    }
    return std::nullopt;
}

// With position 3 and memberCount 7 this gives "[03]  Kunden  (07 Empfänger)". The width 2 is only
// a minimum, so 123 members show as "123".
QString DistributionLists::menuCaption(int position, const DistributionListSummary& list)
{
    // Joined, not filled in: a name may itself contain "%1".
    const auto twoDigits = [](int number) { return u"%1"_s.arg(number, 2, 10, QLatin1Char('0')); };
    return u"["_s + twoDigits(position) + u"]  "_s + list.name + u"  ("_s + twoDigits(list.memberCount)
           + u" Empfänger)"_s;
}

QStringList DistributionLists::menuCaptions() const
{
    QStringList captions;
    for (int i = 0; i < m_lists.size(); ++i)
        captions << menuCaption(i + 1, m_lists.at(i));
    return captions;
}

QString DistributionLists::loadedCaption(const QString& name)
{
    return u" Verteilerliste ["_s + name + u"] "_s;
}

int DistributionLists::maxNameLength()
{
    const int length = ColumnLengths::of(u"verteilerliste"_s, u"bezeichnung"_s);
    return length > 0 ? length : kDefaultNameLength;
}

// A name of blanks only counts as empty, but the length is checked on the name as typed, so " ab "
// counts 4 units against the limit.
QString DistributionLists::nameProblem(const QString& typedName)
{
    if (typedName.trimmed().isEmpty())
        return u"Sie haben keine Bezeichnung für die Verteilerliste angegeben"_s;
    // Counted as the table counts: UTF-16 units, so an emoji takes two.
    if (typedName.size() > maxNameLength()) {
        return u"Die Bezeichnung ist zu lang: höchstens %1 Zeichen, eingegeben wurden %2."_s.arg(maxNameLength())
            .arg(typedName.size());
    }
    return {};
}

QString DistributionLists::duplicateNameText()
{
    return u"Diese Bezeichnung existiert bereits.\n\rGeben Sie bitte eine neue Bezeichnung ein"_s;
}

QString DistributionLists::deleteQuestion()
{
    return u"Wollen Sie diese Verteilerliste wirklich löschen ?"_s;
}

bool DistributionLists::fail(const QString& sentence, const QString& detail)
{
    m_lastError = databaseErrorText(sentence, detail);
    return false;
}

bool DistributionLists::open(const QString& sentence)
{
    if (m_database.open())
        return true;
    return fail(sentence, m_database.lastError());
}

// The connection is closed before the result is checked, so it ends closed on both paths. A failed
// read keeps the old summaries in m_lists.
bool DistributionLists::read()
{
    m_lastError.clear();
    if (!m_database.open()) {
        if (m_log)
            m_log(u"öffnen von "_s + m_database.filePath() + u" fehlgeschlagen!"_s);
        return false;
    }
    const std::optional<QList<DistributionListSummary>> read = m_listStore.summaries();
    m_database.connection().close();
    if (!read)
        return fail(kReadFailed, m_listStore.lastError());
    m_lists = *read;
    // Each name is cut to maxNameLength(), the same bound that nameProblem() checks typed names
    // against.
    for (DistributionListSummary& list : m_lists)
        list.name = ColumnLengths::cut(list.name, maxNameLength());
    return true;
}

// A list without rows gives an empty list, not nullopt; only an open or read failure gives
// nullopt.
std::optional<QList<ContactEntryPtr>> DistributionLists::members(qint32 id, qint32 entryId)
{
    m_lastError.clear();
    if (!open(kLoadFailed))
        return std::nullopt;
    const std::optional<QList<DistributionListMemberRecord>> rows = m_memberStore.members(id);
    m_database.connection().close();
    if (!rows) {
        fail(kLoadFailed, m_memberStore.lastError());
        return std::nullopt;
    }
    QList<ContactEntryPtr> entries;
    entries.reserve(rows->size());
    for (const DistributionListMemberRecord& row : *rows) {
        // Each member becomes a new entry that holds the stored full name as its file-as name, the
        // phone as its mobile number, and the caller's entryId.
        auto entry = std::make_shared<ContactEntry>();
        entry->entryId = entryId;
        entry->setFileAs(row.fullName);
        entry->setMobile(row.phone);
        entries << entry;
    }
    return entries;
}

// Null entries are skipped. The first refused insert stops the loop and leaves the store's reason
// in `why`. Rows inserted before it are undone only by the enclosing transaction, so this must run
// inside one.
bool DistributionLists::insertMembers(qint32 id, const QList<ContactEntryPtr>& recipients, bool newList, QString& why)
{
    // A name longer than its column (an address book may hold one) is cut:
    // it only labels the number. A number is never changed.
    const int nameLength = ColumnLengths::of(u"verteilerlistedaten"_s, u"fullname"_s);
    for (const ContactEntryPtr& entry : recipients) {
        if (!entry)
            continue;
        const QString name = ColumnLengths::cut(entry->fileAs().toString(), nameLength);
        const QString mobile = entry->mobile().toString();
        const bool stored =
            newList ? m_memberStore.insertIntoNewList(id, name, mobile) : m_memberStore.insert(id, name, mobile);
        if (!stored) {
            why = m_memberStore.lastError();
            return false;
        }
    }
    return true;
}

bool DistributionLists::saveIntoLoaded(const QList<ContactEntryPtr>& recipients)
{
    m_lastError.clear();
    // An ID of 0 or less means that no list is loaded; this is refused before the database is
    // opened.
    const qint32 id = m_loadedId;
    if (id <= 0)
        return fail(kSaveFailed, u"Es ist keine Verteilerliste geladen"_s);
    if (!open(kSaveFailed))
        return false;
    bool gone = false;
    QString why;
    QString detail;
    // Order: hold the list row, remove all old members, then insert the new ones. Any false rolls
    // all of it back, so the old members stay.
    const bool stored = m_database.connection().transaction(
        [&] {
            // Members of a list deleted meanwhile (at another workstation)
            // would be stored where no menu ever finds them. Holding the
            // list's row also makes a second workstation saving the same
            // list wait: its members replace these whole, never mix in.
            if (!m_listStore.hold(id)) {
                gone = m_listStore.rowGone();
                why = m_listStore.lastError();
                return false;
            }
            if (!m_memberStore.removeAll(id)) {
                why = m_memberStore.lastError();
                return false;
            }
            return insertMembers(id, recipients, false, why);
        },
        &detail);
    m_database.connection().close();
    // Checked before `stored`: a vanished list forgets the loaded ID, so the next save cannot aim
    // at it, and it gets its own message instead of kSaveFailed.
    if (gone) {
        m_loadedId = 0;
        m_lastError = kLoadedListGone;
        return false;
    }
    if (!stored)
        return fail(kSaveFailed, why.isEmpty() ? detail : why);
    return true;
}

// Checks run cheapest first: the name, then an empty recipient list (NothingToStore, with no
// database access), then opening the database.
NewListResult DistributionLists::create(const QString& typedName, const QList<ContactEntryPtr>& recipients)
{
    m_lastError.clear();
    NewListResult result;
    if (const QString problem = nameProblem(typedName); !problem.isEmpty())
        return {NewListResult::Refused, problem, 0};
    if (recipients.isEmpty())
        return {NewListResult::NothingToStore, {}, 0};
    if (!open(kCreateFailed))
        return {NewListResult::Failed, m_lastError, 0};
    bool duplicate = false;
    QString why;
    QString detail;
    const bool stored = m_database.connection().transaction(
        [&] {
            // The check and the insert in one transaction: no other program
            // can take the name in between.
            const std::optional<qint32> existing = m_listStore.idByName(typedName);
            // nullopt is a database error and a positive ID means the name is taken; any other
            // value lets the insert go on.
            if (!existing) {
                why = m_listStore.lastError();
                return false;
            }
            if (*existing > 0) {
                duplicate = true;
                return false;
            }
            const std::optional<qint32> id = m_listStore.insert(typedName);
            if (!id) {
                why = m_listStore.lastError();
                return false;
            }
            // The ID is noted before the members are inserted, but only the Created path returns
            // `result`. A failure or a duplicate returns ID 0.
            result.id = *id;
            return insertMembers(*id, recipients, true, why);
        },
        &detail);
    m_database.connection().close();
    if (duplicate)
        return {NewListResult::Refused, duplicateNameText(), 0};
    if (!stored) {
        fail(kCreateFailed, why.isEmpty() ? detail : why);
        return {NewListResult::Failed, m_lastError, 0};
    }
    result.status = NewListResult::Created;
    return result;
}

bool DistributionLists::remove(qint32 id)
{
    m_lastError.clear();
    if (!open(kDeleteFailed))
        return false;
    QString why;
    QString detail;
    // Order: hold the row, delete the members, then delete the row. A hold that fails only because
    // the row is already gone does not stop the deletion, so its leftover members are still
    // removed.
    const bool removed = m_database.connection().transaction(
        [&] {
            // Waits for a save of the same list, whose members would
            // otherwise outlive it.
            if (!m_listStore.hold(id) && !m_listStore.rowGone()) {
                why = m_listStore.lastError();
                return false;
            }
            if (!m_memberStore.removeOfDeletedList(id)) {
                why = m_memberStore.lastError();
                return false;
            }
            if (!m_listStore.remove(id)) {
                why = m_listStore.lastError();
                return false;
            }
            return true;
        },
        &detail);
    m_database.connection().close();
    if (!removed)
        return fail(kDeleteFailed, why.isEmpty() ? detail : why);
    // On success no list counts as loaded, whichever ID was deleted. m_lists is not changed here,
    // so the summaries still show the deleted list until the next read().
    m_loadedId = 0;
    return true;
}

std::optional<qint32> DistributionLists::idByName(const QString& name)
{
    m_lastError.clear();
    if (!open(kReadFailed))
        return std::nullopt;
    const std::optional<qint32> id = m_listStore.idByName(name);
    m_database.connection().close();
    if (!id)
        fail(kReadFailed, m_listStore.lastError());
    return id;
}
