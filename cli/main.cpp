// tavrinsms-cli: scripted use of the client's settings, sending and text blocks, on the
// same konfig.ini, log and settings store as the client.
#include "base/FileVersion.h"
#include "cli/CliContext.h"
#include "cli/CommandArguments.h"
#include "cli/ContactsCommand.h"
#include "cli/DbCommand.h"
#include "cli/ListsCommand.h"
#include "cli/SendCommand.h"
#include "cli/SettingsCommand.h"
#include "cli/StandardInput.h"
#include "cli/TextBlocksCommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    StandardInput in;

    // Arguments are decoded before anything else. A decoding problem ends the run with the usage
    // code before any paths or settings are touched.
    const CommandArguments decoded = CommandArguments::decode(argc, argv);
    if (!decoded.problem.isEmpty()) {
        err << decoded.problem << Qt::endl;
        return CliUsage;
    }
    const QStringList& arguments = decoded.arguments;
    // "--version" counts only as the sole argument. With anything after it, it falls through the
    // dispatch to the usage text.
    if (arguments == QStringList {QStringLiteral("--version")}) {
        out << versionText(QStringLiteral("tavrinsms-cli")) << Qt::endl;
        return 0;
    }
    // The context is built only for real commands, after --version. Its paths come from the
    // environment, with the executable's folder as the fallback.
    CliContext context(AppPaths::fromEnvironment(QCoreApplication::applicationDirPath()));

    const QString command = arguments.value(0);
    // Each command gets the arguments after its own word. Only settings and textblocks are also
    // given standard input.
    if (command == u"settings")
        return SettingsCommand(context, out, err, in).run(arguments.mid(1));
    if (command == u"send")
        return SendCommand(context, out, err).run(arguments.mid(1));
    if (command == u"textblocks")
        return TextBlocksCommand(context, out, err, in).run(arguments.mid(1));
    if (command == u"lists")
        return ListsCommand(context, out, err).run(arguments.mid(1));
    if (command == u"contacts")
        return ContactsCommand(context, out, err).run(arguments.mid(1));
    if (command == u"db")
        return DbCommand(context, out, err).run(arguments.mid(1));

    // Also reached with no arguments, since the command word is then empty. Each command's
    // usageText has its leading "Aufruf:" replaced by spaces, so its lines line up under the first
    // one.
    err << "Aufruf: tavrinsms-cli settings get NAME | settings set NAME WERT" << Qt::endl
        << SendCommand::usageText().replace(QStringLiteral("Aufruf:"), QStringLiteral("       ")) << Qt::endl
        << TextBlocksCommand::usageText().replace(QStringLiteral("Aufruf:"), QStringLiteral("       ")) << Qt::endl
        << ListsCommand::usageText().replace(QStringLiteral("Aufruf:"), QStringLiteral("       ")) << Qt::endl
        << ContactsCommand::usageText().replace(QStringLiteral("Aufruf:"), QStringLiteral("       ")) << Qt::endl
        << DbCommand::usageText().replace(QStringLiteral("Aufruf:"), QStringLiteral("       ")) << Qt::endl;
    return CliUsage;
}
