/*
 * Builds the preview of an import from raw file bytes. A vCard test picks the vCard reader;
 * otherwise the CSV reader and the column mapping turn each data row into an ImportedContact,
 * numbered from 1. check then marks the rows to skip. It builds a set of duplicate keys from the
 * folder's contacts and adds each accepted row's keys as it goes, so later rows of the file are
 * also compared with earlier ones. accepted, acceptedCount and previewLines only read the rows.
 * Until check has run, every row counts as accepted, because skipReason starts empty.
 */
#include "transfer/ContactImportPlan.h"

#include "base/PhoneNumber.h"
#include "contacts/ContactDate.h"
#include "contacts/vcard/VCardReader.h"
#include "transfer/ContactImportMapping.h"
#include "transfer/CsvReader.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The skip reasons. A row counts as accepted exactly when its reason is empty, so none of these
// may be empty.
const QString kNoName = u"kein Name und keine Firma"_s;
const QString kNoNumber = u"keine Telefonnummer"_s;
const QString kPresent = u"bereits im Ordner vorhanden"_s;

bool looksLikeVCard(const QByteArray& bytes)
{
    // The first 1 KB holds the first BEGIN line in any card file, also
    // one in UTF-16 (whose zero bytes are dropped for the look).
    QByteArray head = bytes.left(1024);
    // Example: UTF-16LE "B\0E\0G\0I\0N\0" reads "BEGIN" once the zeros are gone, and toUpper lets
    // "begin:vcard" match too. Any file holding that text within its first 1024 bytes is read as
    // vCard, CSV or not.
    head.removeIf([](char c) { return c == '\0'; });
    return head.toUpper().contains("BEGIN:VCARD");
}

// The keys under which a contact is found again: the names, the number's
// kind and the number in the compared form.
QList<QString> duplicateKeys(const OwnContactRecord& contact)
{
    // Trimmed and lower-cased, so " anna"/"BERG" and "Anna"/"Berg" give the same part. The line
    // break keeps first "ab" with last "c" apart from "a" with "bc", as long as names hold no line
    // break.
    const QString names = contact.firstName.trimmed().toLower() + u'\n' + contact.lastName.trimmed().toLower();
    QList<QString> keys;
    // Each number carries its own letter, so the same digits as one contact's mobile and another's
    // fax are no match.
    const std::pair<char16_t, const QString*> numbers[] = {{u'm', &contact.mobile},
                                                           {u't', &contact.businessPhone},
                                                           {u'f', &contact.fax}};
    for (const auto& [kind, number] : numbers) {
        const QString comparable = PhoneNumber::comparable(*number);
        // A number whose compared form is empty gives no key. A contact without such numbers has
        // no keys and is never found as present.
        if (!comparable.isEmpty())
            keys << names + u'\n' + kind + comparable;
    }
    return keys;
}

} // namespace

// The vCard path always yields a plan, even one with no cards. Only the CSV path fails, and only
// when layoutOf knows no column of the header. Row numbers count from 1 in file order.
std::optional<ContactImportPlan> ContactImportPlan::read(const QByteArray& fileBytes, QString* problem)
{
    ContactImportPlan plan;
    int number = 0;
    if (looksLikeVCard(fileBytes)) {
        plan.m_formatName = u"vCard"_s;
        for (const VCardContact& card : VCardReader::read(fileBytes))
            plan.m_rows.append(Row {++number, ContactImportMapping::fromCard(card), {}});
        return plan;
    }
    const CsvTable table = CsvReader::read(fileBytes);
    const std::optional<ContactImportMapping::Layout> layout = ContactImportMapping::layoutOf(table.header);
    if (!layout) {
        // `problem` may be null; then the reason is simply not reported.
        if (problem)
            *problem = u"Die Datei ist weder eine vCard- noch eine CSV-Datei mit bekannten Spalten "
                       u"(Vorname, Nachname, Firma, Telefonnummern)."_s;
        return std::nullopt;
    }
    plan.m_formatName = ContactImportMapping::layoutName(*layout);
    plan.m_rows.reserve(table.rows.size());
    // The columns are worked out once. CsvReader has already padded or cut every row to the
    // header's width, so each row lines up with them.
    const QList<ContactImportMapping::CsvColumn> columns = ContactImportMapping::columnsOf(table.header);
    for (const QStringList& csvRow : table.rows)
        plan.m_rows.append(Row {++number, ContactImportMapping::fromCsvRow(columns, csvRow), {}});
    return plan;
}

// The tests run in a fixed order: no name, then no number, then already present. A row skipped for
// any reason adds no keys, so a later copy of it can still be accepted. Example with an empty
// folder: rows 3 and 7 both hold "Anna Berg" with the same mobile. Row 3 is accepted and adds its
// key, and row 7 then gets kPresent.
void ContactImportPlan::check(const QList<OwnContactRecord>& folderContacts)
{
    QSet<QString> present;
    for (const OwnContactRecord& contact : folderContacts) {
        for (const QString& key : duplicateKeys(contact))
            present.insert(key);
    }
    for (Row& row : m_rows) {
        const OwnContactRecord& contact = row.contact.record;
        // Clearing first makes check repeatable. OwnContactTransfer::store calls it again, and the
        // reasons of an earlier check are replaced rather than kept.
        row.skipReason.clear();
        const QList<QString> keys = duplicateKeys(contact);
        if (contact.firstName.trimmed().isEmpty() && contact.lastName.trimmed().isEmpty()
            && contact.companyName.trimmed().isEmpty() && contact.fileAs.trimmed().isEmpty())
            row.skipReason = kNoName;
        else if (contact.mobile.isEmpty() && contact.businessPhone.isEmpty() && contact.fax.isEmpty())
            row.skipReason = kNoNumber;
        else if (std::any_of(keys.cbegin(), keys.cend(),
                             [&present](const QString& key) { return present.contains(key); }))
            row.skipReason = kPresent;
        // Only accepted rows add their keys.
        if (!row.accepted())
            continue;
        for (const QString& key : keys)
            present.insert(key);
    }
}

// The records come in file order, without the notes on what was cut or left out.
QList<OwnContactRecord> ContactImportPlan::accepted() const
{
    QList<OwnContactRecord> contacts;
    for (const Row& row : m_rows) {
        if (row.accepted())
            contacts << row.contact.record;
    }
    return contacts;
}

int ContactImportPlan::acceptedCount() const
{
    return static_cast<int>(
        std::count_if(m_rows.cbegin(), m_rows.cend(), [](const Row& row) { return row.accepted(); }));
}

// The first line names the format. Then comes one line per row with only its non-empty values,
// plus indented lines for values left out or cut. A closing line gives the count. A birthday whose
// ContactDate text is empty is omitted like any other empty value.
QStringList ContactImportPlan::previewLines() const
{
    QStringList lines {u"Format: "_s + m_formatName};
    for (const Row& row : m_rows) {
        const OwnContactRecord& c = row.contact.record;
        QString line = u"Zeile %1: "_s.arg(row.number)
                       + (row.accepted() ? u"übernehmen"_s : u"überspringen (%1)"_s.arg(row.skipReason));
        const std::pair<const char16_t*, QString> values[] = {
            {u"Speichern unter", c.fileAs},
            {u"Anrede", c.salutation},
            {u"Vorname", c.firstName},
            {u"Nachname", c.lastName},
            {u"Firma", c.companyName},
            {u"Mobil", c.mobile},
            {u"Festnetz", c.businessPhone},
            {u"Fax", c.fax},
            {u"Geburtstag", ContactDate(c.birthday).toText()},
        };
        for (const auto& [label, value] : values) {
            if (!value.isEmpty())
                line += u"; "_s + QStringView(label).toString() + u"="_s + value;
        }
        lines << line;
        if (!row.contact.notKept.isEmpty())
            lines << u"  nicht übernommen: "_s + row.contact.notKept.join(u"; "_s);
        if (!row.contact.cut.isEmpty())
            lines << u"  gekürzt: "_s + row.contact.cut.join(u", "_s);
    }
    const int accepted = acceptedCount();
    lines << u"%1 von %2 Kontakten werden importiert."_s.arg(accepted).arg(m_rows.size());
    return lines;
}
