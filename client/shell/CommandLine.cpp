/*
 * Reads the program's arguments, skipping the first, which is the program path. -mapi and
 * -minimized are matched after trimming blanks and control characters and lowering case, and any
 * other argument is ignored. With a debug level above zero and a log sink, every argument is
 * logged as given.
 */
#include "shell/CommandLine.h"

#include "shell/NumberRules.h"

CommandLine CommandLine::parse(const QStringList& arguments, int debugLevel, const LogSink& log)
{
    CommandLine result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const QString normalized = TrimBlanksAndControls(argument).toLower();
        if (normalized == u"-mapi")
            result.fromapplication = 1;
        if (normalized == u"-minimized")
            result.startMinimized = true;
        if (debugLevel > 0 && log)
            log(QStringLiteral("Parameter: ") + argument);
    }
    return result;
}
