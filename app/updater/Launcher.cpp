/*
 * Decides whether the external updater takes over from the program, and starts it. launch gathers
 * the program's arguments, leaves early unless the setting reports a ready update, and otherwise
 * starts the tool detached with the command line built by updaterArguments. Its result tells only
 * whether the process started, not whether the update succeeded.
 */
#include "app/updater/Launcher.h"

#include "app/updater/UpdateSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QThread>

Q_LOGGING_CATEGORY(lcLauncher, "Launcher")

namespace core {

Launcher::Launcher(UpdateSettings *settings, const QString &workPath)
    : Launcher(settings, workPath, defaultToolPath())
{ }

Launcher::Launcher(UpdateSettings *settings, const QString &workPath, const QString &toolPath)
    : m_settings(settings), m_workPath(workPath), m_toolPath(toolPath)
{ }

// Needs an existing QCoreApplication, from which the program folder is taken; updaterArguments
// needs it too, for the folder and the process id.
QString Launcher::defaultToolPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/updater");
}

QStringList Launcher::updaterArguments(const QStringList &programArguments,
                                       const QString &lastArgument) const
{
    return programArguments
        + QStringList {QStringLiteral("-apppath"),
                       QCoreApplication::applicationDirPath(),
                       QStringLiteral("-workpath"),
                       m_workPath,
                       QStringLiteral("-procid"),
                       QString::asprintf("%d", int(QCoreApplication::applicationPid())),
                       lastArgument};
}

bool Launcher::launch(int argc, char **argv, RestartPolicy policy)
{
    Q_UNUSED(policy) // the hand-over is the same at start-up and on restart
    QStringList arguments;
    // Starts at 0, so the program's own name comes first in the tool's arguments.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    qCDebug(lcLauncher) << "launch"
                        << "Launcher started" << arguments;
    if (!m_settings || !m_settings->readyToUpdate()) {
        qCDebug(lcLauncher) << "launch"
                            << "No need to update. Starting app";
        return false;
    }
    const QString lastArgument
        = m_settings->readyToUpdate() ? QStringLiteral("-update") : QString();
    qCDebug(lcLauncher) << "launch" << QStringLiteral("Start updater... %1").arg(lastArgument);

    const QFileInfo tool(m_toolPath);
    // The file tests come first, so no start is attempted for a missing or non-executable tool.
    const bool started = tool.isFile() && tool.isExecutable()
        && QProcess::startDetached(m_toolPath, updaterArguments(arguments, lastArgument));
    if (!started)
        qCDebug(lcLauncher) << "launch"
                            << "Can't launch updater!";
    if (!lastArgument.isEmpty())
        QThread::usleep(kHandOverWaitUs);
    return started;
}

} // namespace core
