/*
 * Tests restartProducts, which starts each of four products whose parameter is non-empty, passing
 * that parameter as the argument. Each case writes install folders into the machine settings of a
 * ProgramFolder and gives RecordingStarter the programs whose start should fail. The starter
 * records every attempt, failed ones included, as "program|argument". The first three products
 * start from their install folder when one is set, and otherwise or after a failed start from the
 * program folder. The fourth has no install folder setting and starts only from the program
 * folder, with no second try anywhere.
 */
#include "updater/ProductRestart.h"

#include "settings/SettingsKeys.h"
#include "updater/UpdaterFixtures.h"

#include <gtest/gtest.h>

TEST(ProductRestart, startsEachProductWithAParameterFromItsInstallFolderOrElseTheProgramFolder)
{
    const QString update = QStringLiteral(" update");
    const struct
    {
        const char* label;
        QStringList parameters;   // TavrinSMS, OrbelSMS, MerioSMS, qntrs
        QStringList installPaths; // client, first and second sibling; empty: not set
        QStringList failing;      // programs whose start fails; "%P" is the program folder
        QStringList expected;     // "program|argument"
    } cases[] = {
        {"nothing asked for", {{}, {}, {}, {}}, {QStringLiteral("/opt/sms"), {}, {}}, {}, {}},
        {"no install folder", {update, {}, {}, {}}, {{}, {}, {}}, {}, {QStringLiteral("%P/TavrinSMS| update")}},
        {"install folder",
         {update, {}, {}, {}},
         {QStringLiteral("/opt/sms/"), {}, {}},
         {},
         {QStringLiteral("/opt/sms/TavrinSMS| update")}},
        {"start from the install folder fails",
         {update, {}, {}, {}},
         {QStringLiteral("/opt/sms"), {}, {}},
         {QStringLiteral("/opt/sms/TavrinSMS")},
         {QStringLiteral("/opt/sms/TavrinSMS| update"), QStringLiteral("%P/TavrinSMS| update")}},
        {"no second try from the program folder",
         {update, {}, {}, {}},
         {{}, {}, {}},
         {QStringLiteral("%P/TavrinSMS")},
         {QStringLiteral("%P/TavrinSMS| update")}},
        {"in the order of the products",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")},
         {QStringLiteral("/opt/sms"), QStringLiteral("/opt/orbel"), QStringLiteral("/opt/merio")},
         {},
         {QStringLiteral("/opt/sms/TavrinSMS|a"), QStringLiteral("/opt/orbel/OrbelSMS|b"),
          QStringLiteral("/opt/merio/MerioSMS|c"), QStringLiteral("%P/qntrs|d")}},
        {"third sibling has no fallback",
         {{}, {}, {}, QStringLiteral("d")},
         {{}, {}, {}},
         {QStringLiteral("%P/qntrs")},
         {QStringLiteral("%P/qntrs|d")}},
    };
    // Only three keys: the fourth product has no install folder setting, which is why the loop
    // below stops at 3.
    const TextSetting* const installKeys[] = {&SettingsKeys::kInstallPath, &SettingsKeys::kOrbelInstallPath,
                                              &SettingsKeys::kMerioInstallPath};
    for (const auto& c : cases) {
        ProgramFolder folder;
        for (int i = 0; i < 3; ++i) {
            // Empty entries are not written at all, so the setting is absent rather than empty.
            if (!c.installPaths.at(i).isEmpty()) {
                ASSERT_TRUE(
                    folder.machine.writeText(installKeys[i]->key, installKeys[i]->valueName, c.installPaths.at(i)))
                    << c.label;
            }
        }
        RecordingStarter starter;
        for (const QString& program : c.failing)
            starter.failing.insert(QString(program).replace(QStringLiteral("%P"), folder.path()));

        restartProducts(c.parameters, folder.path(), folder.machine, starter);

        QStringList expected;
        for (const QString& start : c.expected)
            expected << QString(start).replace(QStringLiteral("%P"), folder.path());
        // A failed attempt stays in the record, so the fallback case expects two entries for one
        // product.
        EXPECT_EQ(starter.started, expected) << c.label;
    }
}
