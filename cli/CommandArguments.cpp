/*
 * Decodes each argument after the program name as UTF-8 and keeps every one, even an invalid one.
 * A German message is recorded for the first invalid argument only.
 */
#include "cli/CommandArguments.h"

#include <QStringDecoder>

CommandArguments CommandArguments::decode(int argc, const char* const* argv)
{
    CommandArguments result;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString argument = utf8(QByteArrayView(argv[i]));
        if (utf8.hasError() && result.problem.isEmpty()) {
            // Argument i lands at index i - 1, so index i - 2 holds the argument before it. For
            // "prog --text <bad bytes>", i is 2 and index 0 is "--text". For i = 1, value()
            // returns an empty string.
            result.problem = result.arguments.value(i - 2) == u"--text"
                                 ? QStringLiteral("Der Nachrichtentext (--text) ist kein gültiger UTF-8-Text.")
                                 : QStringLiteral("Argument %1 ist kein gültiger UTF-8-Text.").arg(i);
        }
        result.arguments << argument;
    }
    return result;
}
