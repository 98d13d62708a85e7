/*
 * Checks VCardLineReader. next() moves to each property line, and head() gives the text before the
 * first colon outside quotes. value() returns the unfolded value, joining soft line breaks when
 * asked, or nothing if the value is longer than the limit. skipValue() passes over a value by the
 * same rules.
 */
#include "contacts/vcard/VCardLineReader.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Line
{
    QByteArray head;
    QByteArray value;
    friend bool operator==(const Line&, const Line&) = default;
};

// Lets gtest print a Line readably when an expectation fails.
void PrintTo(const Line& line, std::ostream* os)
{
    *os << line.head.toStdString() << " : " << line.value.toStdString();
}

// Every line of a text with its value; values of heads that contain
// "QUOTED-PRINTABLE" are read with soft line breaks.
QList<Line> linesOf(const QByteArray& text, qsizetype maxBytes = 1024)
{
    VCardLineReader reader(text);
    QList<Line> lines;
    while (reader.next()) {
        const QByteArray head = reader.head().toByteArray();
        // nullopt means the value exceeded maxBytes; it is shown as "<too long>" so the case
        // tables can expect it.
        const std::optional<QByteArrayView> value = reader.value(head.contains("QUOTED-PRINTABLE"), maxBytes);
        lines.append({head, value ? value->toByteArray() : QByteArray("<too long>")});
    }
    return lines;
}

} // namespace

// A fold drops the line end and exactly one blank, so "  cd" keeps one space. Lines without a
// colon and empty lines are skipped. For B, the two 1000-byte parts unfold to 2000 bytes, over the
// 1024 limit. A head over kMaxHeadBytes is dropped with its folded "2", and reading goes on at C.
TEST(VCardLineReader, splitsUnfoldsAndJoinsSoftLineBreaks)
{
    const struct
    {
        const char* what;
        QByteArray text;
        QList<Line> expected;
    } cases[] = {
        {"line ends of every kind",
         "A:1\r\nB:2\nC:3\rD:4\r\r\nE:5",
         {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}}},
        {"empty lines and lines without a colon",
         "\r\n\r\nA:1\r\nQUATSCH\r\n\r\n/9j/4AAQ\r\nB:2\r\n",
         {{"A", "1"}, {"B", "2"}}},
        {"a fold drops the line end and one blank", "A:ab\r\n  cd\r\n\tef\n g\rh:i", {{"A", "ab cdefg"}, {"h", "i"}}},
        {"a fold in the head", "TEL;TY\r\n PE=WORK:1\r\n", {{"TEL;TYPE=WORK", "1"}}},
        {"a fold before the colon", "FN\r\n :x\r\n", {{"FN", "x"}}},
        {"a colon in a quoted parameter", "X;L=\"a:b\";T=\"c,d\":v:w\r\n", {{"X;L=\"a:b\";T=\"c,d\"", "v:w"}}},
        {"an unclosed quote counts as a character", "X;L=\"a:b\r\n", {{"X;L=\"a", "b"}}},
        {"soft line breaks join quoted-printable values only",
         "N;QUOTED-PRINTABLE:a=\r\nb=\r\n c\r\nX:d=\r\nE:e\r\n",
         {{"N;QUOTED-PRINTABLE", "ab c"}, {"X", "d="}, {"E", "e"}}},
        {"a soft line break at the end of the text", "N;QUOTED-PRINTABLE:a=", {{"N;QUOTED-PRINTABLE", "a"}}},
        {"a byte-order mark at a line start",
         "\xef\xbb\xbf"
         "A:1\r\n\xef\xbb\xbf"
         "B:2",
         {{"A", "1"}, {"B", "2"}}},
        {"a value longer than the limit is passed over",
         "A:" + QByteArray(2000, 'x') + "\r\nB:" + QByteArray(1000, 'y') + "\r\n " + QByteArray(1000, 'y') + "\r\nC:3",
         {{"A", "<too long>"}, {"B", "<too long>"}, {"C", "3"}}},
        {"a head longer than the limit is no property",
         "X-" + QByteArray(VCardLineReader::kMaxHeadBytes, 'x') + ":1\r\n " + "2\r\nC:3",
         {{"C", "3"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.text), c.expected) << c.what;
}

TEST(VCardLineReader, skippedValuesAreFollowedToTheirEnd)
{
    // " gh:ij" is a fold of PHOTO, not a new property. In the quoted-printable LOGO, the soft
    // break swallows "X:y".
    const QByteArray text = "PHOTO:abc\r\n def\r\n gh:ij\r\nLOGO;QUOTED-PRINTABLE:a=\r\nX:y\r\nB:2\r\n";
    VCardLineReader reader(text);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.head(), "PHOTO");
    reader.skipValue(false);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.head(), "LOGO;QUOTED-PRINTABLE");
    reader.skipValue(true);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.head(), "B") << "the soft line break took the next line into the skipped value";
    EXPECT_FALSE(reader.next());
}
