/*
 * Checks CommandLine::parse, which takes the full argument list with the program first, a debug
 * level and a log sink, and sets two flags from the -mapi and -minimized switches. The cases fix
 * three rules. A switch matches whatever its letter case and surrounding whitespace, but no other
 * variation. The first element is never read as a switch. Each further argument is logged
 * verbatim, and only when the level is above zero.
 */
#include "base/CommandLine.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CommandLine, parse_recognisesSwitchesWhateverTheirCaseAndBlanks)
{
    struct Case
    {
        QStringList arguments; // without the program
        bool startedByApplication;
        bool startMinimized;
    };
    // Near-misses such as a missing dash, a slash, a suffix, an inner blank or another spelling
    // set neither flag; the 0 and 1 convert to the bool field.
    const Case cases[] = {
        {{}, 0, false},
        {{u"-mapi"_s}, 1, false},
        {{u"-MAPI"_s}, 1, false},
        {{u"  -mapi "_s}, 1, false},
        {{u"\t-Mapi\r\n"_s}, 1, false},
        {{u"-minimized"_s}, 0, true},
        {{u" -MINIMIZED"_s}, 0, true},
        {{u"-minimized"_s, u"-mapi"_s}, 1, true},
        {{u"update"_s}, 0, false},
        {{u"mapi"_s, u"/minimized"_s, u"-mapi2"_s, u"- mapi"_s}, 0, false},
        {{u"-minimised"_s}, 0, false},
    };
    for (const Case& c : cases) {
        // The program name is prepended because parse skips the first element.
        const CommandLine result = CommandLine::parse(QStringList {u"TavrinSMS"_s} + c.arguments, 0, {});
        EXPECT_EQ(result.startedByApplication, c.startedByApplication) << c.arguments.join(u'|').toStdString();
        EXPECT_EQ(result.startMinimized, c.startMinimized) << c.arguments.join(u'|').toStdString();
    }
}

TEST(CommandLine, parse_ignoresTheProgramItself)
{
    const CommandLine result = CommandLine::parse({u"-mapi"_s, u"-minimized"_s}, 0, {});
    EXPECT_FALSE(result.startedByApplication);
    EXPECT_TRUE(result.startMinimized);
}

TEST(CommandLine, parse_logsEveryArgumentUnchangedOnlyWithDebugLevel)
{
    const QStringList arguments {u"TavrinSMS"_s, u"  -MAPI "_s, u"Äpfel"_s};
    for (const int level : {-1, 0, 1, 3}) {
        QStringList lines;
        const LogSink sink = [&lines](const QString& line) { lines.append(line); };
        const CommandLine result = CommandLine::parse(arguments, level, sink);
        EXPECT_TRUE(result.startedByApplication);
        const QStringList expected =
            level > 0 ? QStringList {u"Parameter:   -MAPI "_s, u"Parameter: Äpfel"_s} : QStringList {};
        EXPECT_EQ(lines, expected) << "debug level " << level;
    }
}

TEST(CommandLine, parse_withoutSinkStillParsesAtDebugLevel)
{
    const CommandLine result = CommandLine::parse({u"TavrinSMS"_s, u"-mapi"_s}, 2, {});
    EXPECT_TRUE(result.startedByApplication);
}

} // namespace
