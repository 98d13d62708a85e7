#pragma once

#include "contacts/TDataSource.h"
#include "shell/NumberRules.h"

#include <QDate>
#include <QString>

// One folder or contact of the contact tree, and the unit in which contacts
// travel through the program (recipient list, search results, reminders).
// A plain record: members in the order the rest of the program knows them.
struct TTreeDataClass
{
    qint32 ID = 0;           // entry number, unique within the run; 0 for root and Outlook folders
    qint32 mdbcontactID = 0; // own contacts: kontakte.ID
    QString fileas;          // display and sort name of a contact
    QString title;           // salutation
    TGender gender = geMALE; // derived from title by the source
    QString firstname;
    QString lastname;
    QString companyname;
    QString fullname;
    QString tel_mobile;   // the number in SMS mode
    QString tel_business;
    QString tel_home;
    QString fax_business; // the number in FAX mode
    QString fax_home;
    QString foldername;
    qint32 groupID = 0;      // own-contacts folder: gruppen.ID
    bool countitems = false; // the folder shows its contact count
    qint32 itemscount = 0;   // visible contacts directly inside, as last counted
    QString sortstring;
    TDataSource sourceID = dsOutlook;
    qint32 imageindex = 0; // image number; for contacts also "in the recipient list" (2) or not (3)
    bool isfolder = false;
    bool hasItems = false;
    double birthday = 0.0;    // days since 30.12.1899, 0: none
    double anniversary = 0.0; // same form
};

// Image numbers of the tree.
enum ContactImage : qint32 {
    imgNone = -1,
    imgFolder = 0,
    imgFolderOpen = 1,
    imgContactTaken = 2,
    imgContact = 3,
};

// Dates are kept as days since 30 December 1899, as the contact sources
// deliver them; 0 means none.
double dateToDays(const QDate& date);
QDate daysToDate(double days);
