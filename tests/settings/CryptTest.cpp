/*
 * Tests Crypt's running-key scramble. Every text of codes 1 to 255 comes back for several start
 * keys, and the output is as long as the input with every code under 256. A 0 is never stored,
 * Unscramble stops after 255 characters, and codes from 256 up are refused.
 */
#include "settings/Crypt.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// All 255 codes from 1 to 255; code 0 is left out.
QString allByteCodes()
{
    QString text;
    for (char16_t code = 1; code <= 255; ++code)
        text.append(QChar(code));
    return text;
}

QString codes(std::initializer_list<char16_t> list)
{
    QString text;
    for (const char16_t code : list)
        text.append(QChar(code));
    return text;
}

TEST(CryptTest, scrambleThenUnscramble_givesEveryTextOfByteCodesBack)
{
    const QStringList texts {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("Passwort123"),
        QStringLiteral("Grüße, Öl & Maß"),
        QStringLiteral("  blanks  "),
        allByteCodes(),
        QString(255, QLatin1Char('z')),
    };
    // The start keys include 0 and all bits set, the two ends of the 32-bit range.
    for (const quint32 startKey : {0u, 47011u, 0x00FF00FFu, 0xFFFFFFFFu}) {
        for (const QString& text : texts) {
            SCOPED_TRACE(testing::Message() << startKey << " / " << text.size());
            const std::optional<QString> stored = Crypt::Scramble(text, startKey);
            ASSERT_TRUE(stored.has_value());
            ASSERT_EQ(stored->size(), text.size());
            for (const QChar ch : *stored)
                EXPECT_LT(ch.unicode(), 256);
            EXPECT_EQ(Crypt::Unscramble(*stored, startKey), text);
        }
    }
}

TEST(CryptTest, scramble_followsTheRunningKey)
{
    // Worked out by hand from the key schedule: key byte = bits 8..15, next
    // key = (plain code + key) * 52845 + 22719 modulo 2^32.
    EXPECT_EQ(Crypt::Scramble(QStringLiteral("AB"), 47011), codes({246, 94}));
    EXPECT_EQ(Crypt::Scramble(QStringLiteral("Tavrin"), 47011), codes({227, 15, 99, 204, 20, 203}));
    EXPECT_EQ(Crypt::Scramble(QStringLiteral("x"), 0xFFFFFFFF), codes({135}));
}

TEST(CryptTest, plainCodeEqualToKeyByte_isStoredAsTheKeyByte)
{
    const quint32 startKey = 0x1234;
    // Both characters equal the key byte 0x12 of start key 0x1234 (bits 8 to 15), so the first one
    // would scramble to 0 and is stored as 0x12 instead.
    const QString text = codes({0x12, 0x12});
    const std::optional<QString> stored = Crypt::Scramble(text, startKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->at(0).unicode(), 0x12) << "0 is never stored";
    EXPECT_NE(stored->at(1).unicode(), 0);
    EXPECT_EQ(Crypt::Unscramble(*stored, startKey), text);
}

TEST(CryptTest, unscramble_readsAtMost255Characters)
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text.append(QChar(char16_t(33 + i % 90)));
    const std::optional<QString> stored = Crypt::Scramble(text, 47011);
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 300);
    // Scramble keeps all 300 characters, but Unscramble gives back only the first 255.
    EXPECT_EQ(Crypt::Unscramble(*stored, 47011), text.left(255));
}

TEST(CryptTest, scramble_refusesCodesFrom256Up)
{
    // The euro sign, code 256, a surrogate pair and 0xFFFF all lie outside the byte range.
    for (const QString& text :
         {QStringLiteral("€"), QStringLiteral("abc\u0100"), QStringLiteral("emoji \U0001F600"), QString(QChar(0xFFFF))})
        EXPECT_FALSE(Crypt::Scramble(text, 47011).has_value()) << text.toStdString();
}

} // namespace
