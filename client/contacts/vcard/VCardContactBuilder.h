#pragma once

#include "contacts/vcard/VCardContact.h"
#include "contacts/vcard/VCardContentLine.h"
#include "contacts/vcard/VCardParameters.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Collects the properties of one card and maps them to a contact: the
// file-as name from FN, else from N, else from the organisation; the
// salutation from N's prefix; the first organisation unit of the first ORG;
// the mobile (CELL), the business fax (FAX with WORK, or FAX alone), the home
// and business numbers (a voice or untyped number with HOME or WORK); the
// birthday and the anniversary, from ANNIVERSARY or one of the extensions
// programs write for it. The first of each wins, unless a later one is
// marked as preferred.
class VCardContactBuilder
{
public:
    // One decoded property; `group` as written ("item1").
    void add(VCardField field, QByteArrayView group, const VCardParameters& parameters, const QString& value);

    VCardContact build() const;

private:
    struct Number
    {
        QString text;
        bool preferred = false;
    };
    struct GroupedDate
    {
        QByteArray group;
        VCardDate date;
    };
    struct GroupedLabel
    {
        QByteArray group;
        QString label;
    };

    void addTelephone(const VCardParameters& parameters, const QString& value);
    static void offer(Number& slot, const QString& number, bool preferred);
    void offerAnniversary(int rank, const VCardDate& date);
    bool isAnniversaryGroup(QByteArrayView group) const;

    bool m_listValues = true; // version 3.0 and later separate values in N by commas
    QString m_formattedName;
    QString m_name; // still escaped
    QString m_organization;
    bool m_hasFormattedName = false;
    bool m_hasName = false;
    bool m_hasOrganization = false;
    Number m_mobile;
    Number m_businessFax;
    Number m_homePhone;
    Number m_businessPhone;
    VCardDate m_birthday;
    VCardDate m_anniversary;
    int m_anniversaryRank = 0;
    QList<GroupedDate> m_appleDates;
    QList<GroupedLabel> m_appleLabels;
};
