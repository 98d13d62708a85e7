/*
 * Starts the program detached, with the folder taken from its path as the working folder.
 */
#include "updater/ProgramStarter.h"

#include <QFileInfo>
#include <QProcess>

bool DetachedProgramStarter::start(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}
