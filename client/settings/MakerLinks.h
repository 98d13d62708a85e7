#pragma once

#include <QString>
#include <QUrl>

// The maker's home page, customer centre and support address. The customer
// centre is the path "/kundencenter/" on the home page's server.
class SettingsFile;

struct MakerLinks
{
    QString homepage;
    QString supportEmail;

    static MakerLinks defaults();
    // From the machine-wide settings; a missing or unusable value keeps its
    // default.
    static MakerLinks read(const SettingsFile& machine);

    QUrl homepageUrl() const;
    QUrl kundencenterUrl() const;
    // A new mail to the support address with the subject "Support [Sendora]".
    QUrl supportMailUrl() const;
};
