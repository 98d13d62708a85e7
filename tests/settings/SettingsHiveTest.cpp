/*
 * Tests SettingsHive, the tree of backslash-separated keys and named values that parse() reads
 * from JSON and serialize() writes back. Key paths and value names match without regard to case,
 * while output keeps the spelling first used. The first test checks which JSON texts parse()
 * accepts and what an accepted odd value becomes. The second checks that writes create missing
 * parents only when asked, how a key that merely lies above another differs from one with its own
 * entry, and that removal takes every key below.
 */
#include "settings/SettingsHive.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Refused texts are those with a value name repeated in another case, a key whose content is not
// an object, a top level that is not an object, an empty key path, or no text at all.
TEST(SettingsHive, parseTakesOurFormAndRefusesWhatLeavesDoubt)
{
    const struct
    {
        const char* json;
        bool taken;
    } cases[] = {
        {R"({"SOFTWARE\\Tavrin\\SMS": {"SenderNr": "Sendora", "SMSlength": 160}})", true},
        {R"({"\\SOFTWARE\\\\Tavrin\\": {}})", true},     // loose backslashes
        {R"({"K": {"big": 1e400, "n": 5}})", true},      // beyond a double: read as wrong type
        {R"({"K": {"Name": "a", "NAME": "b"}})", false}, // one name spelt twice
        {R"({"K": "not a key"})", false},
        {R"([1, 2])", false},
        {R"({"\\": {}})", false}, // no key name at all
        {"", false},
    };
    // The JSON text is printed with any failure so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(SettingsHive::parse(QByteArray(c.json)).has_value(), c.taken) << c.json;

    const std::optional<SettingsHive> repaired = SettingsHive::parse(R"({"K": {"big": 1e400, "n": 5}})");
    ASSERT_TRUE(repaired);
    // The value was written as "big", so a match on "BIG" shows names are compared without case.
    const SettingsHive::Data* big = repaired->find(u"K"_s, u"BIG"_s);
    ASSERT_NE(big, nullptr);
    // A number too large for a double is kept as a raw JSON value instead of a quint32, so readers
    // see the wrong type rather than losing the file.
    EXPECT_TRUE(std::holds_alternative<QJsonValue>(*big)) << "kept, but as no number";
    EXPECT_EQ(std::get<quint32>(*repaired->find(u"k"_s, u"n"_s)), 5u) << "the rest of the file is used";
}

TEST(SettingsHive, namesKeepTheirFirstSpellingAndKeysTheirParents)
{
    SettingsHive hive;
    // An empty hive has no "A\\B", so MustExist refuses to create it.
    EXPECT_FALSE(hive.write(u"A\\B"_s, u"x"_s, SettingsHive::Data(u"1"_s), KeyCreation::MustExist));
    EXPECT_TRUE(hive.write(u"Software\\Tavrin\\SMS"_s, u"Value"_s, SettingsHive::Data(1u), KeyCreation::CreateMissing));
    // The same path in capitals, with one more key, lands under the keys spelt by the first write.
    EXPECT_TRUE(hive.write(u"SOFTWARE\\TAVRIN\\SMS\\History"_s, u"VALUE"_s, SettingsHive::Data(u"t"_s),
                           KeyCreation::CreateMissing));
    EXPECT_TRUE(hive.keyExists(u"software"_s)) << "a key exists above one that was created";
    // Nothing wrote "software" itself; it only exists as a parent of keys that were written.
    EXPECT_FALSE(hive.hasOwnKey(u"software"_s));
    EXPECT_EQ(hive.subKeyNames(u"Software\\Tavrin\\SMS"_s), QStringList {u"History"_s});
    EXPECT_EQ(hive.subKeyNames(u"software\\tavrin"_s), QStringList {u"SMS"_s});
    EXPECT_TRUE(hive.serialize().contains(R"("Software\\Tavrin\\SMS\\History")")) << "the first spelling stays";

    // Removal matches the path without case and takes History with it.
    EXPECT_TRUE(hive.removeKey(u"software\\tavrin\\sms"_s));
    EXPECT_FALSE(hive.keyExists(u"Software\\Tavrin\\SMS\\History"_s)) << "with every key below it";
    // Once SMS is gone, its parent is kept as a key of its own instead of vanishing.
    EXPECT_TRUE(hive.hasOwnKey(u"Software\\Tavrin"_s)) << "the key above stays";
    EXPECT_FALSE(hive.removeKey(u"Software\\Tavrin\\SMS"_s));
    // The value "Value" was written under SMS, never under Software\\Tavrin, so there is nothing
    // there to remove.
    EXPECT_FALSE(hive.removeValue(u"Software\\Tavrin"_s, u"Value"_s));
}
