#include "contacts/OwnContacts.h"

#include "contacts/ContactTreeModel.h"
#include "database/TDM1.h"
#include "database/TavrinDatabase.h"
#include "notify/StatusPanels.h"
#include "shell/NumberRules.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

const QString kRootName = u"eigene Kontaktdaten"_s;

int progressStep(int total)
{
    if (total > 500)
        return 10;
    if (total > 200)
        return 5;
    return 2;
}

} // namespace

OwnContactsProgress OwnContactsProgress::statusPanel(StatusPanels& panels, std::function<void()> processEvents)
{
    OwnContactsProgress progress;
    progress.setStatus = [&panels](const QString& text) { panels.statbar_textChange(text, 0); };
    progress.processEvents = std::move(processEvents);
    return progress;
}

OwnContacts::OwnContacts(TDM1& dm, TavrinDatabase& database, ContactTreeModel& tree)
    : m_dm(dm)
    , m_database(database)
    , m_tree(tree)
{
}

bool OwnContacts::fail(const QString& error)
{
    m_lastError = error;
    return false;
}

bool OwnContacts::open()
{
    if (m_database.ADOopen())
        return true;
    return fail(m_database.lastError().isEmpty() ? u"Die Datenbank konnte nicht geöffnet werden."_s
                                                 : m_database.lastError());
}

double OwnContacts::birthdayFromText(const QString& text, const QDate& date)
{
    // trimmed() also drops control characters below the blank.
    QString cleaned = text;
    while (!cleaned.isEmpty() && cleaned.front() <= u' ')
        cleaned.remove(0, 1);
    while (!cleaned.isEmpty() && cleaned.back() <= u' ')
        cleaned.chop(1);
    if (cleaned.size() != 10 || cleaned == u"01.01.1900"_s)
        return 0.0;
    return dateToDays(date);
}

void OwnContacts::reportRow(int row, int total)
{
    if (m_mode == OwnContactsReadMode::Startup) {
        if (m_progress.setBar)
            m_progress.setBar(row, total);
    } else if (m_progress.setStatus) {
        const int percent = static_cast<int>(static_cast<qint64>(row) * 100 / total);
        m_progress.setStatus(QString::number(percent) + u"% eingelesen"_s);
    }
    if (m_progress.processEvents)
        m_progress.processEvents();
}

bool OwnContacts::readContacts(const QString& groupIdParameter, qint32 groupId, bool countItems,
                               QList<ContactEntry>& into)
{
    TADOQuery& q = m_dm.ADOkontakte;
    q.Close();
    if (groupIdParameter.isEmpty()) {
        q.setSQL(QStringList{u"SELECT * FROM kontakte"_s, u"WHERE ([group] is null) "_s,
                             u"OR ([group]=1) "_s, u"ORDER BY lastname"_s});
    } else {
        q.setSQL(QStringList{u"SELECT * FROM kontakte"_s, u"WHERE [group]=:GROUPID"_s, u"ORDER BY lastname"_s});
        q.setParameter(groupIdParameter, groupId);
    }
    if (!q.Open())
        return fail(q.lastError());

    const int total = q.RecordCount();
    const int step = progressStep(total);
    into.reserve(into.size() + total);
    int row = 0;
    for (; !q.Eof(); q.Next()) {
        ++row;
        if (row % step == 0)
            reportRow(row, total);

        auto entry = std::make_shared<TTreeDataClass>();
        entry->ID = m_tree.nextEntryID();
        entry->mdbcontactID = q.FieldByName(u"ID"_s).AsInteger();
        entry->fileas = q.FieldByName(u"fileas"_s).AsString();
        entry->fullname = entry->fileas;
        entry->title = q.FieldByName(u"title"_s).AsString();
        entry->gender = GenderFromSalutation(entry->title);
        entry->firstname = q.FieldByName(u"firstname"_s).AsString();
        entry->lastname = q.FieldByName(u"lastname"_s).AsString();
        entry->tel_mobile = q.FieldByName(u"phone"_s).AsString();
        entry->tel_business = q.FieldByName(u"telefon"_s).AsString();
        entry->fax_business = q.FieldByName(u"telefax"_s).AsString();
        entry->companyname = q.FieldByName(u"companyname"_s).AsString();
        const TADOField birthday = q.FieldByName(u"birthday"_s);
        // An unreadable stored date reads as the zero date and so as none;
        // it never stops the read.
        const QDate date = birthday.IsNull() ? QDate() : birthday.AsDateTime().date();
        entry->birthday = birthdayFromText(date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : QString(), date);
        entry->sourceID = dsMDB;
        entry->imageindex = imgContact;
        entry->isfolder = false;
        entry->countitems = countItems;
        into.append(std::move(entry));
    }
    q.Close();
    return true;
}

OwnContactsReadResult OwnContacts::ReadOwnContacts(OwnContactsReadMode mode, bool expand)
{
    OwnContactsReadResult result;
    if (m_reading) {
        // A rebuild asked for while a read lets window messages run: the
        // running read already shows the current rows.
        result.error = u"Die eigenen Kontakte werden gerade eingelesen."_s;
        return result;
    }
    m_reading = true;
    m_mode = mode;
    m_lastError.clear();

    if (mode == OwnContactsReadMode::Startup) {
        if (m_progress.setBar)
            m_progress.setBar(0, 100);
    } else if (m_progress.setStatus) {
        m_progress.setStatus(u"Synchronisiere Einträge"_s);
    }

    // Whatever was shown before goes, also when the read fails below.
    m_tree.RemoveOwnContactsRoot();

    auto root = std::make_shared<TTreeDataClass>();
    root->foldername = kRootName;
    root->sourceID = dsMDB;
    root->isfolder = true;
    root->countitems = true;
    root->ID = 0;
    root->imageindex = imgNone;

    QList<ContactEntry> rootContacts;
    std::vector<FolderRows> folders;
    bool ok = open() && readContacts(QString(), 0, false, rootContacts);
    if (ok) {
        TADOQuery& g = m_dm.ADOgruppen;
        g.Close();
        g.setSQL(QStringList{u"SELECT * FROM gruppen"_s, u"WHERE ID>1"_s, u"ORDER BY groupname"_s});
        if (!g.Open()) {
            ok = fail(g.lastError());
        } else {
            for (; !g.Eof(); g.Next()) {
                FolderRows rows;
                rows.folder = std::make_shared<TTreeDataClass>();
                rows.folder->foldername = g.FieldByName(u"groupname"_s).AsString();
                rows.folder->groupID = g.FieldByName(u"ID"_s).AsInteger();
                rows.folder->sourceID = dsMDB;
                rows.folder->imageindex = imgNone;
                rows.folder->isfolder = true;
                rows.folder->countitems = true;
                folders.push_back(std::move(rows));
            }
            g.Close();
        }
        for (FolderRows& rows : folders) {
            if (!ok)
                break;
            rows.folder->ID = m_tree.nextEntryID();
            if (mode == OwnContactsReadMode::Startup) {
                if (m_progress.setDetail)
                    m_progress.setDetail(u"Eigene Kontaktdaten ["_s + rows.folder->foldername + u"]"_s);
                if (m_progress.processEvents)
                    m_progress.processEvents();
            }
            ok = readContacts(u"GROUPID"_s, rows.folder->groupID, true, rows.contacts);
        }
    }

    if (ok) {
        ContactNode* rootNode = m_tree.addSourceRoot(root);
        m_tree.addContacts(rootNode, rootContacts);
        for (FolderRows& rows : folders) {
            ContactNode* folderNode = m_tree.addFolder(rootNode, rows.folder);
            m_tree.addContacts(folderNode, rows.contacts);
        }
        m_tree.RecountNodes();
        m_tree.sortChildren(rootNode, Qt::AscendingOrder);
        if (expand)
            result.expand = QPersistentModelIndex(m_tree.modelIndex(rootNode));
        result.ok = true;
    } else {
        result.error = m_lastError;
    }

    if (mode == OwnContactsReadMode::Background && m_progress.setStatus)
        m_progress.setStatus(QString());
    m_reading = false;
    return result;
}

OwnContactsReadResult OwnContacts::rebuild()
{
    m_tree.RemoveOwnContactsRoot();
    return ReadOwnContacts(OwnContactsReadMode::Background, true);
}

bool OwnContacts::DeleteOwnContact(qint32 id)
{
    m_lastError.clear();
    if (!open())
        return false;
    TADOQuery& q = m_dm.ADOkontakte;
    q.setSQL(QStringList{u"DELETE FROM kontakte"_s, u"WHERE ID=:ID"_s});
    q.setParameter(u"ID"_s, id);
    return q.ExecSQL() || fail(q.lastError());
}

bool OwnContacts::DeleteOwnFolder(qint32 id)
{
    m_lastError.clear();
    // The first statement alone would empty the default folder while the
    // second keeps it: refuse before anything is deleted.
    if (id <= 1)
        return fail(u"Dieser Ordner kann nicht gelöscht werden."_s);
    if (!open())
        return false;
    QString error;
    const bool done = m_dm.Transaction(
        [this, id]() {
            TADOQuery& q = m_dm.ADOkontakte;
            q.setSQL(QStringList{u"DELETE FROM kontakte"_s, u"WHERE [group]=:ID"_s});
            q.setParameter(u"ID"_s, id);
            if (!q.ExecSQL())
                return fail(q.lastError());
            TADOQuery& g = m_dm.ADOgruppen;
            g.setSQL(QStringList{u"DELETE FROM gruppen"_s, u"WHERE ID=:ID"_s, u"AND ID>1"_s});
            g.setParameter(u"ID"_s, id);
            return g.ExecSQL() || fail(g.lastError());
        },
        &error);
    if (!done && m_lastError.isEmpty())
        m_lastError = error;
    return done;
}

bool OwnContacts::ImportContact(const TTreeDataClass& entry, qint32 folder)
{
    m_lastError.clear();
    if (!open())
        return false;
    TADOQuery& q = m_dm.ADOkontakte;
    if (folder <= 0) {
        q.setSQL(QStringList{u"INSERT INTO kontakte"_s,
                             u"(title,firstname,lastname,companyname,birthday,phone,telefon,telefax,fileas)"_s,
                             u"VALUES ("_s, u":title,"_s, u":firstname,"_s, u":lastname,"_s,
                             u":companyname,"_s, u":birthday,"_s, u":phone,"_s, u":telefon,"_s,
                             u":telefax,"_s, u":fileas"_s, u")"_s});
    } else {
        q.setSQL(QStringList{u"INSERT INTO kontakte"_s,
                             u"(title,firstname,lastname,companyname,birthday,phone,telefon,telefax,fileas,[group])"_s,
                             u"VALUES ("_s, u":title,"_s, u":firstname,"_s, u":lastname,"_s,
                             u":companyname,"_s, u":birthday,"_s, u":phone,"_s, u":telefon,"_s,
                             u":telefax,"_s, u":fileas,"_s, u":groupid"_s, u")"_s});
        q.setParameter(u"groupid"_s, folder);
    }
    const QDate birthday = daysToDate(entry.birthday);
    q.setParameter(u"title"_s, entry.title);
    q.setParameter(u"firstname"_s, entry.firstname);
    q.setParameter(u"lastname"_s, entry.lastname);
    q.setParameter(u"companyname"_s, entry.companyname);
    q.setParameter(u"birthday"_s, birthday.isValid() ? birthday : TADOField::zeroDate().date());
    q.setParameter(u"phone"_s, entry.tel_mobile);
    q.setParameter(u"telefon"_s, entry.tel_business);
    q.setParameter(u"telefax"_s, entry.fax_business);
    q.setParameter(u"fileas"_s, entry.fileas);
    return q.ExecSQL() || fail(q.lastError());
}
