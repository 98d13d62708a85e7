/*
 * Turns the program's arguments into the two switch flags, skipping the program name at index 0.
 */
#include "base/CommandLine.h"

#include "base/NumberRules.h"

CommandLine CommandLine::parse(const QStringList& arguments, int debugLevel, const LogSink& log)
{
    CommandLine result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Matching uses a trimmed, lower-cased copy, so " -Minimized" counts as -minimized; the
        // log line below shows the argument unchanged.
        const QString normalized = trimBlanksAndControls(argument).toLower();
        if (normalized == u"-mapi")
            result.startedByApplication = true;
        if (normalized == u"-minimized")
            result.startMinimized = true;
        if (debugLevel > 0 && log)
            log(QStringLiteral("Parameter: ") + argument);
    }
    return result;
}
