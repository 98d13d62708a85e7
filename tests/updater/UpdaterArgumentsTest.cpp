/*
 * Table test of UpdaterArguments::parse. The results come in four fixed slots. A leading
 * "-<switch>", matched regardless of letter case, gives the rest of that argument, cut to 50
 * characters, to its product's slot. A later switch for the same product replaces an earlier one.
 * The third sibling is switched by "-QUENTARIS", not by its program file name.
 */
#include "updater/UpdaterArguments.h"

#include <gtest/gtest.h>

// The rows a switch names: the client, its two siblings with their own
// installation folder, and the third sibling.
TEST(UpdaterArguments, eachSwitchGivesItsProductTheRestOfTheArgument)
{
    // 51 characters, one more than the cut, so the row can show that exactly 50 are kept.
    const QString fiftyOne = QStringLiteral("x").repeated(51);
    // The rows "switch alone" and "switch with more letters" show a prefix match: nothing after
    // the switch gives an empty slot, and "X" right after it becomes the parameter. A double dash
    // or a missing dash matches no switch.
    const struct
    {
        const char* label;
        QStringList arguments;
        QStringList expected; // TavrinSMS, OrbelSMS, MerioSMS, qntrs
    } cases[] = {
        {"none", {}, {{}, {}, {}, {}}},
        {"the client's hand-over", {QStringLiteral("-TavrinSMS update")}, {QStringLiteral(" update"), {}, {}, {}}},
        {"switch alone", {QStringLiteral("-TavrinSMS")}, {{}, {}, {}, {}}},
        {"other letter case", {QStringLiteral("-tavrinsms update")}, {QStringLiteral(" update"), {}, {}, {}}},
        {"two switches",
         {QStringLiteral("-TavrinSMS update"), QStringLiteral("-QUENTARIS /silent")},
         {QStringLiteral(" update"), {}, {}, QStringLiteral(" /silent")}},
        {"siblings",
         {QStringLiteral("-OrbelSMS a"), QStringLiteral("-MerioSMS b")},
         {{}, QStringLiteral(" a"), QStringLiteral(" b"), {}}},
        {"cut to fifty", {QStringLiteral("-TavrinSMS") + fiftyOne}, {fiftyOne.left(50), {}, {}, {}}},
        {"switch with more letters", {QStringLiteral("-TavrinSMSX")}, {QStringLiteral("X"), {}, {}, {}}},
        {"later argument wins",
         {QStringLiteral("-TavrinSMS one"), QStringLiteral("-TavrinSMS two")},
         {QStringLiteral(" two"), {}, {}, {}}},
        {"no switch",
         {QStringLiteral("update"), QStringLiteral("TavrinSMS"), QStringLiteral("--TavrinSMS x")},
         {{}, {}, {}, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdaterArguments::parse(c.arguments).restartParameters, c.expected) << c.label;
}
