/*
 * Tests that the maker links read from the machine settings keep their built-in defaults when a
 * value is missing, blank or not text. A stored value has its spaces trimmed, the customer centre
 * is placed on the home page's server, and a support mail URL is built from the address. A home
 * page that does not parse, or an empty address, gives an empty URL.
 */
#include "settings/MakerLinks.h"

#include "common/QtPrinters.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MakerLinks, addressesComeFromTheMachineSettingsWithDefaults)
{
    QTemporaryDir dir;
    SettingsFile machine(dir.filePath(QStringLiteral("machine.json")));

    const MakerLinks defaults = MakerLinks::read(machine);
    EXPECT_EQ(defaults.kundencenterUrl().toString(), QStringLiteral("https://www.tavrin.de/kundencenter/"));

    using namespace SettingsKeys;
    ASSERT_TRUE(machine.writeText(kMakerHomepage.key, kMakerHomepage.valueName,
                                  QStringLiteral(" https://example.test/shop/ ")));
    ASSERT_TRUE(
        machine.writeText(kMakerSupportEMail.key, kMakerSupportEMail.valueName, QStringLiteral("hilfe@example.test")));
    const MakerLinks links = MakerLinks::read(machine);
    EXPECT_EQ(links.homepageUrl().toString(), QStringLiteral("https://example.test/shop/"));
    EXPECT_EQ(links.kundencenterUrl().toString(), QStringLiteral("https://example.test/kundencenter/"))
        << "the customer centre is a path on the server, not below the home page";
    EXPECT_EQ(links.supportMailUrl().toString(), QStringLiteral("mailto:hilfe@example.test?subject=Support [Sendora]"));

    ASSERT_TRUE(machine.writeText(kMakerHomepage.key, kMakerHomepage.valueName, QStringLiteral("   ")));
    // A number where text is expected is ignored just like a blank value.
    ASSERT_TRUE(machine.writeNumber(kMakerSupportEMail.key, kMakerSupportEMail.valueName, 7));
    const MakerLinks fallback = MakerLinks::read(machine);
    EXPECT_EQ(fallback.homepage, defaults.homepage) << "blank value keeps the default";
    EXPECT_EQ(fallback.supportEmail, defaults.supportEmail) << "wrong type keeps the default";

    // An unparsable home page and an empty mail address give empty URLs.
    const MakerLinks broken {QStringLiteral("not a url"), QString()};
    EXPECT_TRUE(broken.kundencenterUrl().isEmpty());
    EXPECT_TRUE(broken.supportMailUrl().isEmpty());
}
