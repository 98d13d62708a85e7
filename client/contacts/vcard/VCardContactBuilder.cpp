/*
 * Collects one card's properties through `add`, called once per property in card order, and
 * assembles the contact in `build`. Most properties keep the first value given; telephone numbers
 * can be replaced by a later preferred one, and anniversaries by a more specific property. N is
 * kept raw and split only in `build`, so whether VERSION comes before or after it does not matter.
 * Grouped dates and labels are stored apart and paired in `build`, since either may come first in
 * the card.
 */
#include "contacts/vcard/VCardContactBuilder.h"

#include "base/NumberRules.h"
#include "contacts/vcard/VCardText.h"

#include <QStringList>
#include <QUrl>

namespace {

using Kind = VCardParameters::Kind;

// The number of a "tel:" URI, as version 4.0 writes it: the extension and
// other parameters after ";" are not dialled.
QString numberOf(const QString& value)
{
    // A "tel:" value keeps only its number: "tel:+49-30-1234;ext=5" becomes "+49-30-1234" before
    // percent-decoding; any other value only has its escapes resolved. Both then pass
    // `stripCallerIdCodes` and are trimmed.
    QString number = value.trimmed();
    if (number.startsWith(u"tel:", Qt::CaseInsensitive)) {
        number = number.sliced(4);
        if (const qsizetype semicolon = number.indexOf(u';'); semicolon >= 0)
            number.truncate(semicolon);
        number = QUrl::fromPercentEncoding(number.toUtf8());
    } else {
        number = VCardText::unescape(number);
    }
    return stripCallerIdCodes(number).trimmed();
}

// One component of N: the values of a list joined by blanks ("Herr,Dr."
// in version 3.0 is "Herr Dr."), the escapes resolved.
QString nameComponent(const QList<QStringView>& components, qsizetype index, bool listValues)
{
    // A component the card leaves out gives an empty string.
    if (index >= components.size())
        return {};
    // Without list values (version 2.x), a comma stays part of the text.
    if (!listValues)
        return VCardText::unescape(components.at(index)).trimmed();
    QStringList values;
    for (const QStringView value : VCardText::split(components.at(index), u',')) {
        // Empty list values are dropped: "Herr,,Dr." gives "Herr Dr.".
        if (QString text = VCardText::unescape(value).trimmed(); !text.isEmpty())
            values.append(text);
    }
    return values.join(u' ');
}

bool saysAnniversary(const QString& label)
{
    // Apple's own label is "_$!<Anniversary>!$_"; people label dates in
    // their own words.
    for (const QStringView word : {u"anniversary", u"jahrestag", u"hochzeitstag"}) {
        // A substring match ignoring case, so a label such as "Unser Hochzeitstag" counts.
        if (label.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The anniversary properties, most specific first.
constexpr int kRankAnniversary = 1;
constexpr int kRankXAnniversary = 2;
constexpr int kRankMsAnniversary = 3;
constexpr int kRankEvolutionAnniversary = 4;

// Real cards have a few labelled dates; a damaged one must not make the
// pairing of dates and labels expensive.
constexpr qsizetype kMaxGroupedItems = 64;

} // namespace

void VCardContactBuilder::add(VCardField field, QByteArrayView group, const VCardParameters& parameters,
                              const QString& value)
{
    switch (field) {
    case VCardField::Version:
        // Only a version starting with "2." turns list values off; a card without VERSION keeps
        // the default of true.
        m_listValues = !value.trimmed().startsWith(u"2.");
        break;
    case VCardField::FormattedName:
        // Only the first FN counts, even if it is empty after trimming.
        if (!m_hasFormattedName) {
            m_formattedName = VCardText::unescape(value).trimmed();
            m_hasFormattedName = true;
        }
        break;
    case VCardField::Name:
        if (!m_hasName) {
            m_name = value;
            m_hasName = true;
        }
        break;
    case VCardField::Organization:
        if (!m_hasOrganization) {
            const QList<QStringView> units = VCardText::split(value, u';');
            // Only the first unit of the first ORG is taken; departments after ";" are ignored.
            m_organization = VCardText::unescape(units.constFirst()).trimmed();
            m_hasOrganization = true;
        }
        break;
    case VCardField::Telephone:
        addTelephone(parameters, value);
        break;
    case VCardField::Birthday:
        // The first valid birthday wins; an unparsable one leaves the slot open for a later BDAY.
        if (!m_birthday.isValid())
            m_birthday = VCardDate::parse(value, parameters.omittedYear);
        break;
    case VCardField::Anniversary:
        offerAnniversary(kRankAnniversary, VCardDate::parse(value, parameters.omittedYear));
        break;
    case VCardField::XAnniversary:
        offerAnniversary(kRankXAnniversary, VCardDate::parse(value, parameters.omittedYear));
        break;
    case VCardField::MsAnniversary:
        offerAnniversary(kRankMsAnniversary, VCardDate::parse(value, parameters.omittedYear));
        break;
    case VCardField::EvolutionAnniversary:
        offerAnniversary(kRankEvolutionAnniversary, VCardDate::parse(value, parameters.omittedYear));
        break;
    // Stored only when the property has a group to pair it by, and at most 64 of each kind;
    // further ones are dropped.
    case VCardField::AppleDate:
        // Which date it is, the group's label says; it may come before or after.
        if (!group.isEmpty() && m_appleDates.size() < kMaxGroupedItems)
            m_appleDates.append({group.toByteArray(), VCardDate::parse(value, parameters.omittedYear)});
        break;
    case VCardField::AppleLabel:
        if (!group.isEmpty() && m_appleLabels.size() < kMaxGroupedItems)
            m_appleLabels.append({group.toByteArray(), VCardText::unescape(value)});
        break;
    // These properties take no part in the contact.
    case VCardField::Other:
    case VCardField::Begin:
    case VCardField::End:
    case VCardField::Agent:
        break;
    }
}

// The first number fills a slot; a later one replaces it only if it is preferred and the current
// one is not. Example: WORK "111", then WORK "222", then WORK;PREF "333" leaves "333", and a
// further preferred "444" does not replace it.
void VCardContactBuilder::offer(Number& slot, const QString& number, bool preferred)
{
    if (slot.text.isEmpty() || (preferred && !slot.preferred))
        slot = {number, preferred};
}

void VCardContactBuilder::addTelephone(const VCardParameters& parameters, const QString& value)
{
    const QString number = numberOf(value);
    if (number.isEmpty())
        return;
    const VCardParameters::Kinds kinds = parameters.kinds;
    const bool preferred = parameters.preferred;
    if (kinds & Kind::Cell)
        offer(m_mobile, number, preferred);
    // A fax counts as business unless it is marked HOME without WORK: "FAX;HOME" fills no slot
    // here.
    if ((kinds & Kind::Fax) && ((kinds & Kind::Work) || !(kinds & Kind::Home)))
        offer(m_businessFax, number, preferred);
    // A number is a voice line when typed VOICE or when it has none of CELL, FAX or another device
    // type. "CELL,WORK" fills only the mobile; "VOICE,CELL,WORK" fills the mobile and the business
    // phone; "HOME,WORK" fills both home and business.
    const bool voiceLine = (kinds & Kind::Voice) || !(kinds & (Kind::Cell | Kind::Fax | Kind::OtherDevice));
    if (voiceLine && (kinds & Kind::Home))
        offer(m_homePhone, number, preferred);
    if (voiceLine && (kinds & Kind::Work))
        offer(m_businessPhone, number, preferred);
}

void VCardContactBuilder::offerAnniversary(int rank, const VCardDate& date)
{
    // Lower ranks win whatever their order in the card; an equal rank keeps the first, and invalid
    // dates never take the slot.
    if (date.isValid() && (m_anniversaryRank == 0 || rank < m_anniversaryRank)) {
        m_anniversary = date;
        m_anniversaryRank = rank;
    }
}

bool VCardContactBuilder::isAnniversaryGroup(QByteArrayView group) const
{
    // Group names are matched ignoring letter case, as the card may write "item1" and "ITEM1".
    for (const GroupedLabel& label : m_appleLabels) {
        if (sameKeyword(label.group, group) && saysAnniversary(label.label))
            return true;
    }
    return false;
}

VCardContact VCardContactBuilder::build() const
{
    VCardContact contact;
    // N's components in order are family name, given name, additional names and prefix; the suffix
    // after them is not used.
    const QList<QStringView> name = VCardText::split(m_name, u';');
    contact.lastName = nameComponent(name, 0, m_listValues);
    contact.firstName = nameComponent(name, 1, m_listValues);
    const QString middleName = nameComponent(name, 2, m_listValues);
    contact.salutation = nameComponent(name, 3, m_listValues);

    contact.fullName = m_formattedName;
    // Without FN the full name is given, middle and family name, with empty parts left out.
    if (contact.fullName.isEmpty()) {
        QStringList parts {contact.firstName, middleName, contact.lastName};
        parts.removeAll(QString());
        contact.fullName = parts.join(u' ');
    }
    contact.companyName = m_organization;
    // Example: FN absent, N "Muster;Max" gives "Muster, Max"; N "Muster" alone gives "Muster";
    // neither name gives the organisation.
    if (!m_formattedName.isEmpty())
        contact.fileAs = m_formattedName;
    else if (!contact.lastName.isEmpty() && !contact.firstName.isEmpty())
        contact.fileAs = contact.lastName + QStringLiteral(", ") + contact.firstName;
    else if (!contact.lastName.isEmpty() || !contact.firstName.isEmpty())
        contact.fileAs = contact.lastName + contact.firstName;
    else
        contact.fileAs = m_organization;

    contact.mobile = m_mobile.text;
    contact.businessFax = m_businessFax.text;
    contact.homePhone = m_homePhone.text;
    contact.businessPhone = m_businessPhone.text;
    contact.birthday = m_birthday;
    contact.anniversary = m_anniversary;
    // The labelled dates count only when no program-specific property gave one.
    if (!contact.anniversary.isValid()) {
        for (const GroupedDate& date : m_appleDates) {
            if (date.date.isValid() && isAnniversaryGroup(date.group)) {
                contact.anniversary = date.date;
                break;
            }
        }
    }
    return contact;
}
