#pragma once

#include "base/NumberRules.h"
#include "contacts/ContactEntry.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class ContactTreeModel;

// What the contact search and the marketing selection find in the contact
// tree. Results are copies of the contacts, found again by entry number
// when they are taken, so a dialog holds nothing of the tree.
namespace ContactSearch {

// The text searched for: without blanks and control characters at either
// end, in lower case.
QString needle(const QString& typed);
// Whether a needle is long enough to search for: more than one character
// as typed.
bool searchable(const QString& typed);
// A contact matches when the needle occurs in its display name or, failing
// that, in its mobile number, letter case ignored.
bool matches(const ContactEntry& contact, QStringView needle);

// Every contact of the tree in tree order, visible or not, that matches the
// typed text and is not a recipient yet; none for a text of one character.
QList<ContactEntry> search(const ContactTreeModel& tree, const QString& typed);

// The marketing selection's criteria; a criterion that is not set does not
// apply. With none set every contact is taken.
struct Criteria
{
    struct Genders
    {
        bool male = false;
        bool female = false;
        bool unknown = false;
    };
    struct Ages
    {
        int from = 0;
        int to = 99;
    };
    std::optional<Genders> genders;
    std::optional<int> birthMonth; // January = 1
    std::optional<Ages> ages;
};

// Whether a contact passes every criterion that applies, in order: gender,
// birth month (a birthday without a year passes), age on `today` (only a
// full date of birth has one).
bool passes(const ContactEntry& contact, const Criteria& criteria, const QDate& today);

// Every contact of the tree in tree order, visible or not and whether or
// not a recipient already, that passes the criteria.
QList<ContactEntry> select(const ContactTreeModel& tree, const Criteria& criteria, const QDate& today);

// The name of a contact's source on a result's detail line; the marketing
// selection names only the first four sources.
enum class ResultList { Search, Marketing };
QString sourceName(ContactSource source, ResultList list);

} // namespace ContactSearch
