/*
 * Starts a program in an environment built for the test, watches it through its sockets and its
 * process state, and explains a bad end with stacks from gdb. The constructor and the setters only
 * collect settings; start() hands them to the process, so later changes do not reach a running
 * program. Waiting for the end goes through waitEnded(), after which stop(), kill() and finish()
 * each judge the exit in their own way. Process state and output are shared by all of these, so
 * output read by one is gone for the next.
 */
#include "support/ProgramRun.h"

#include "support/ProcessSignal.h"
#include "support/TestFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QTest>

#include <sys/resource.h>

namespace {

// Every thread's stack by gdb, of a running process ("-p <pid>") or of a program and its core
// file; within timeoutMs.
QString gdbStacks(const QStringList &target, int timeoutMs)
{
    QProcess gdb;
    gdb.start(QStringLiteral("gdb"),
              QStringList {QStringLiteral("-batch"), QStringLiteral("-ex"),
                           QStringLiteral("thread apply all bt 40")}
                  + target);
    // Also false when gdb could not be started; the kill then has nothing to do, and the empty
    // output leads to the error text below.
    if (!gdb.waitForFinished(timeoutMs)) {
        gdb.kill();
        gdb.waitForFinished();
    }
    const QByteArray stacks = gdb.readAllStandardOutput();
    return stacks.isEmpty() ? QStringLiteral("no stacks: ") + gdb.errorString()
                            : QString::fromLocal8Bit(stacks);
}

QByteArray kernelSetting(const char *name)
{
    QFile file(QStringLiteral("/proc/sys/kernel/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Where the system writes the core of process pid of program, which ran in folder; empty, with
// the reason in *why, where it writes none as a file.
QString coreFile(qint64 pid, const QString &program, const QString &folder, QString *why)
{
    // Rebuilds the name the kernel gives the core. With the pattern "core.%e.%p", pid 4711 and a
    // program file vorlane-test-build, the result is "core.vorlane-test-bu.4711".
    const QString pattern = QString::fromLocal8Bit(kernelSetting("core_pattern"));
    QString name = pattern;
    name.replace(QLatin1String("%p"), QString::number(pid));
    // The kernel keeps 15 characters of a process name, so a longer file name is cut in the same
    // way.
    name.replace(QLatin1String("%e"), QFileInfo(program).fileName().left(15));
    // A leading | hands the core to another program instead of a file, and a % still present is a
    // specifier not worked out here. Both give up with the pattern as the reason.
    if (name.isEmpty() || name.startsWith(QLatin1Char('|')) || name.contains(QLatin1Char('%'))) {
        *why = QStringLiteral("no core file to read: the system's core pattern is \"%1\"")
                   .arg(pattern);
        return {};
    }
    // With core_uses_pid set, the kernel appends the pid to a pattern that lacks it: "core"
    // becomes "core.4711".
    if (!pattern.contains(QLatin1String("%p")) && !name.startsWith(QLatin1Char('/'))
        && kernelSetting("core_uses_pid") == "1")
        name += QLatin1Char('.') + QString::number(pid);
    // An absolute name passes through unchanged; a relative one is taken from the folder the
    // program ran in.
    return QDir(folder).absoluteFilePath(name);
}

} // namespace

QString ProgramRun::threadStacks() const
{
    return gdbStacks({QStringLiteral("-p"), QString::number(m_process.processId())}, 60000);
}

QString ProgramRun::coreStacks() const
{
    QString why;
    // The remembered pid is needed because processId() is 0 once the process has ended. Without a
    // working directory of its own, the program ran in that of the test.
    const QString core = coreFile(
        m_startedPid, m_process.program(),
        m_process.workingDirectory().isEmpty() ? QDir::currentPath() : m_process.workingDirectory(),
        &why);
    if (core.isEmpty())
        return why;
    if (!QFileInfo::exists(core))
        return QStringLiteral("no core file at ") + core;
    const QString stacks = gdbStacks({m_process.program(), core}, 120000);
    // The file is gone after this, so a second call for the same crash reports that there is no
    // core file.
    QFile::remove(core);
    return QStringLiteral("its threads at the crash, from ") + core + QStringLiteral(":\n")
        + stacks;
}

ProgramRun::ProgramRun(const QString &program, const QString &home, const QString &key,
                       const QString &server)
    : m_home(home), m_configHome(home + QStringLiteral("/config")), m_key(key),
      m_controlPath(m_socketFolder.filePath(QStringLiteral("control")))
{
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("HOME"), home);
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configHome);
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The XDG rules ask for a runtime folder that its owner alone can access, mode 0700.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_environment.insert(QStringLiteral("VORLANE_SERVER"), server);
    m_environment.insert(QStringLiteral("VORLANE_TEST_CONTROL"), m_controlPath);
    // A failing test shows what led there.
    m_environment.insert(QStringLiteral("VORLANE_DEBUG_LOG"), QStringLiteral("1"));
    // No session bus: nothing is posted on the desktop of whoever runs the tests, and the
    // notification permission is refused alike everywhere (a test gives a bus of its own).
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                         QStringLiteral("unix:path=")
                             + m_socketFolder.filePath(QStringLiteral("no-session-bus")));
    m_process.setProgram(program);
    m_process.setArguments({key});
}

ProgramRun::~ProgramRun()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kStartTimeoutMs);
    }
}

void ProgramRun::setEnvironment(const QString &name, const QString &value)
{
    m_environment.insert(name, value);
}

void ProgramRun::removeEnvironment(const QString &name)
{
    m_environment.remove(name);
}

void ProgramRun::addArgument(const QString &argument)
{
    m_process.setArguments(m_process.arguments() << argument);
}

void ProgramRun::setLauncher(const QString &program, const QStringList &arguments,
                             const QString &folder)
{
    // Replaces the arguments as well, including the instance key the constructor set and those of
    // earlier addArgument() calls; the launcher has to supply the key itself. m_key is unchanged,
    // so dataRoot() and waitListening() still expect it.
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setWorkingDirectory(folder);
}

void ProgramRun::setConfigHome(const QString &folder)
{
    m_configHome = folder;
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
}

QString ProgramRun::dataRoot() const
{
    return m_configHome + QStringLiteral("/Vorlane/") + m_key;
}

QString ProgramRun::log() const
{
    return QString::fromUtf8(readFile(dataRoot() + QStringLiteral("/logs/vorlane.log")));
}

bool ProgramRun::start()
{
    m_process.setProcessEnvironment(m_environment);
    // Core files up to the hard limit, so that a crash leaves its stacks (a sanitizer build turns
    // them off and reports a crash itself).
    m_process.setChildProcessModifier([] {
        // Runs in the child between fork and exec, where few calls are allowed, so keep it to
        // plain system calls. Raising the soft limit to the hard one needs no privilege, and the
        // test's own limit stays as it is.
        rlimit limit {};
        if (::getrlimit(RLIMIT_CORE, &limit) == 0) {
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_CORE, &limit);
        }
    });
    m_process.start();
    const bool started = m_process.waitForStarted(kStartTimeoutMs);
    m_startedPid = m_process.processId();
    return started;
}

bool ProgramRun::waitListening()
{
    return QTest::qWaitFor(
               [this] {
                   // An ended program stops the wait at once instead of using up the two minutes.
                   // The state check after the wait then turns that into false.
                   if (m_process.state() == QProcess::NotRunning)
                       return true;
                   // Each try uses a new socket and drops it again, so the program sees a short
                   // connection without a command.
                   QLocalSocket socket;
                   socket.connectToServer(m_key);
                   return socket.waitForConnected(200);
               },
               kStartTimeoutMs)
        && m_process.state() == QProcess::Running;
}

bool ProgramRun::stop(int signal)
{
    // After an earlier end the pid is 0: nothing is sent, waitEnded() returns at once and the
    // earlier exit is judged.
    signalProcess(m_process.processId(), signal);
    const bool ended = waitEnded();
    // QProcess reports an end by signal as CrashExit, so a program that dies of SIGTERM without
    // handling it counts as crashed, not as stopped.
    const bool crashed = ended && m_process.exitStatus() == QProcess::CrashExit;
    if (ended && !crashed && m_process.exitCode() == 0)
        return true;
    // A program that has not ended is still there for gdb to attach to. It is left running
    // afterwards, until kill() or the destructor ends it.
    QString how;
    if (!ended)
        how = QStringLiteral("no end within %1 ms, its threads:\n").arg(kStartTimeoutMs)
            + threadStacks();
    else if (crashed)
        how = QStringLiteral("ended by signal %1\n").arg(m_process.exitCode()) + coreStacks();
    else
        how = QStringLiteral("exit code %1").arg(m_process.exitCode());
    // This empties the buffered standard error, so errors() does not return the same text again.
    // Of the log, the last 4000 characters are shown.
    qWarning().noquote() << how << "\n"
                         << m_process.readAllStandardError() << "\n"
                         << log().right(4000);
    return false;
}

bool ProgramRun::kill()
{
    signalProcess(m_process.processId(), SIGKILL);
    return waitEnded() && m_process.exitStatus() == QProcess::CrashExit;
}

bool ProgramRun::finish()
{
    // Sends nothing and does not look at the exit code: a program that exits with 3 gives true,
    // and exitCode() tells the rest.
    return waitEnded() && m_process.exitStatus() == QProcess::NormalExit;
}

bool ProgramRun::waitEnded()
{
    // waitForFinished() returns false for a process that is no longer running, so the state has to
    // be asked first.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(kStartTimeoutMs);
}

QString ProgramRun::accountFolder() const
{
    // The name filter passes over other folders in the data root, such as logs.
    const QStringList folders
        = QDir(dataRoot()).entryList({QStringLiteral("1*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    return folders.size() == 1 ? dataRoot() + QLatin1Char('/') + folders.first() : QString();
}

QJsonObject ProgramRun::control(const QJsonObject &command, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_controlPath);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    // Compact JSON holds no raw line break, so the added one marks the end of the command.
    socket.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    QByteArray line;
    // Counted anew after connecting, so a call can take up to about twice timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    while (!socket.canReadLine() && !deadline.hasExpired())
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    if (!socket.canReadLine())
        return {};
    return QJsonDocument::fromJson(socket.readLine()).object();
}
