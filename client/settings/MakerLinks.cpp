/*
 * Builds the maker's links from the key table's defaults, replacing each with a non-blank
 * machine-wide value. It then derives the browsing and mailing URLs from the two strings.
 */
#include "settings/MakerLinks.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <QUrlQuery>

MakerLinks MakerLinks::defaults()
{
    return {SettingsKeys::kMakerHomepage.defaultValue.toString(),
            SettingsKeys::kMakerSupportEMail.defaultValue.toString()};
}

MakerLinks MakerLinks::read(const SettingsFile& machine)
{
    MakerLinks links = defaults();
    using namespace SettingsKeys;
    // The value is trimmed before use. One that is blank after trimming keeps the default, just as
    // a missing one does.
    if (const auto homepage = machine.readText(kMakerHomepage.key, kMakerHomepage.valueName);
        homepage.found() && !homepage.value.trimmed().isEmpty())
        links.homepage = homepage.value.trimmed();
    if (const auto email = machine.readText(kMakerSupportEMail.key, kMakerSupportEMail.valueName);
        email.found() && !email.value.trimmed().isEmpty())
        links.supportEmail = email.value.trimmed();
    return links;
}

QUrl MakerLinks::homepageUrl() const
{
    // In strict mode a malformed homepage gives an invalid URL rather than one Qt repaired.
    return QUrl(homepage, QUrl::StrictMode);
}

QUrl MakerLinks::kundencenterUrl() const
{
    const QUrl home = homepageUrl();
    // A homepage without a scheme parses with no host, so there is nothing to resolve against and
    // an empty QUrl is returned.
    if (!home.isValid() || home.host().isEmpty())
        return {};
    return home.resolved(QUrl(QStringLiteral("/kundencenter/")));
}

QUrl MakerLinks::supportMailUrl() const
{
    if (supportEmail.trimmed().isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address becomes the path of a mailto URL. The subject goes in as a query item, which
    // QUrl encodes.
    url.setPath(supportEmail.trimmed());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Support [Sendora]"));
    url.setQuery(query);
    return url;
}
