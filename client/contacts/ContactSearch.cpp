/*
 * Finds contacts in the tree for the search and the marketing selection, walking every entry with
 * forEachEntry and copying each contact that a predicate accepts. search turns the typed text into
 * a needle once and leaves out contacts that are recipients already; select runs passes on every
 * contact, which tries gender, birth month and age in turn and stops at the first criterion that
 * fails. sourceName gives the text of a result's source line.
 */
#include "contacts/ContactSearch.h"

#include "contacts/ContactTreeModel.h"

using namespace Qt::StringLiterals;

namespace ContactSearch {

namespace {

// Every contact of the tree, in tree order, that `take` accepts.
template <typename Take>
QList<ContactEntry> collect(const ContactTreeModel& tree, Take take)
{
    QList<ContactEntry> found;
    tree.forEachEntry([&](const ContactEntry& entry) {
        // Folders are dropped before the predicate runs; copies are appended in walk order.
        if (!entry.isFolder && take(entry))
            found.append(entry);
    });
    return found;
}

} // namespace

QString needle(const QString& typed)
{
    return trimBlanksAndControls(typed).toLower();
}

bool searchable(const QString& typed)
{
    // Measured on the raw text, so " a" is searchable although its needle is the single letter
    // "a".
    return typed.size() > 1;
}

bool matches(const ContactEntry& contact, QStringView needle)
{
    return contact.fileAs().contains(needle, Qt::CaseInsensitive)
           || contact.mobile().contains(needle, Qt::CaseInsensitive);
}

QList<ContactEntry> search(const ContactTreeModel& tree, const QString& typed)
{
    if (!searchable(typed))
        return {};
    // Built once here rather than for each contact.
    const QString text = needle(typed);
    return collect(tree, [&](const ContactEntry& entry) { return !tree.isRecipient(entry) && matches(entry, text); });
}

bool passes(const ContactEntry& contact, const Criteria& criteria, const QDate& today)
{
    if (const auto& genders = criteria.genders) {
        // A set gender criterion with all three switches off lets no contact pass.
        const bool taken = (contact.gender == Gender::Male && genders->male)
                           || (contact.gender == Gender::Female && genders->female)
                           || (contact.gender == Gender::Unknown && genders->unknown);
        if (!taken)
            return false;
    }
    const ContactDate& birthday = contact.birthday;
    if (criteria.birthMonth) {
        // No birthday, or one before 1900 (the stored "none"), never passes.
        const bool known = birthday.isValid() && (!birthday.hasYear() || birthday.date().year() > 1899);
        if (!known || birthday.month() != *criteria.birthMonth)
            return false;
    }
    if (const auto& ages = criteria.ages) {
        // A birthday with no year cannot give an age, so it fails a set age range.
        if (!birthday.hasYear())
            return false;
        const QDate born = birthday.date();
        const int age = ageInYears(born.day(), born.month(), born.year(), today);
        // Both ends are inclusive: a range of 18 to 18 takes only contacts aged exactly 18 on
        // `today`.
        if (age < ages->from || age > ages->to)
            return false;
    }
    return true;
}

QList<ContactEntry> select(const ContactTreeModel& tree, const Criteria& criteria, const QDate& today)
{
    return collect(tree, [&](const ContactEntry& entry) { return passes(entry, criteria, today); });
}

QString sourceName(ContactSource source, ResultList list)
{
    switch (source) {
    case ContactSource::Outlook:
        return u"Microsoft Outlook"_s;
    case ContactSource::Wab:
        return u"Microsoft Outlook Express"_s;
    case ContactSource::OwnContacts:
        return u"Eigene Kontakte"_s;
    case ContactSource::WindowsMail:
        return u"Windows Mail"_s;
    case ContactSource::CombitCrm:
        // The marketing list gives these two sources an empty name, so their source line stays
        // blank.
        return list == ResultList::Search ? u"Combit cRM"_s : QString();
    case ContactSource::CaoFaktura:
        return list == ResultList::Search ? u"CAOFaktura"_s : QString();
    case ContactSource::MySql:
    case ContactSource::Unknown:
        break;
    }
    return {};
}

} // namespace ContactSearch
