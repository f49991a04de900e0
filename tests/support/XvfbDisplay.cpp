/*
 * Starts an Xvfb server and, if asked, openbox as child processes, and blocks until each signals
 * that it is ready. The server reports through a pipe, which yields the display name; the window
 * manager is then started on that name and reports by creating a file. The two pids and the file
 * path are kept as members, so the destructor can end the children and remove the file after a
 * failed start as well.
 */
#include "support/XvfbDisplay.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kReadyTimeoutMs = 20000;
constexpr long kPollIntervalNs = 20 * 1000 * 1000;

pid_t spawn(const QList<QByteArray> &arguments, posix_spawn_file_actions_t *actions)
{
    std::vector<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    // posix_spawnp finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

void stop(pid_t &pid)
{
    // kill() with 0 or -1 would signal a whole group of processes instead of one child. As the pid
    // is reset below, a second stop does nothing.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    pid = -1;
}

bool exited(pid_t pid)
{
    // WNOHANG gives 0 while the child runs. A true result has also reaped it, so the pid must not
    // be used again.
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

} // namespace

XvfbDisplay::XvfbDisplay(const Options &options) : m_options(options) { }

XvfbDisplay::~XvfbDisplay()
{
    // The window manager is a client of the server, so it ends first.
    stop(m_windowManager);
    stop(m_server);
    if (!m_readyFile.isEmpty())
        QFile::remove(m_readyFile);
}

bool XvfbDisplay::start(QString *error)
{
    // If only the window manager fails, the server keeps running until the destructor.
    return startServer(error) && (!m_options.windowManager || startWindowManager(error));
}

// Xvfb writes the display number it took to the -displayfd descriptor once it accepts clients.
bool XvfbDisplay::startServer(QString *error)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        *error = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    constexpr int kChildFd = 3;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends close on exec; the duplicate does not, so Xvfb inherits the write end as
    // descriptor 3.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kChildFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray screen
        = QByteArray::number(m_options.width) + 'x' + QByteArray::number(m_options.height) + "x24";
    m_server = spawn({"Xvfb", "-displayfd", QByteArray::number(kChildFd), "-screen", "0", screen,
                      "-nolisten", "tcp", "-noreset"},
                     &actions);
    // With the parent's write end closed, an Xvfb that dies early gives end of file at once
    // instead of using up the timeout.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (m_server < 0) {
        ::close(pipeFds[0]);
        *error = QStringLiteral("Xvfb does not start (is the xvfb package installed?)");
        return false;
    }
    QByteArray number;
    pollfd ready {pipeFds[0], POLLIN, 0};
    // The number may arrive in pieces, "1" and then "2\n"; only the newline shows that it is
    // complete.
    while (!number.endsWith('\n')) {
        const int polled = ::poll(&ready, 1, kReadyTimeoutMs);
        if (polled < 0 && errno == EINTR)
            continue;
        char buffer[16];
        // A timeout counts as 0 bytes and ends the loop just as end of file does.
        const ssize_t got = polled > 0 ? ::read(pipeFds[0], buffer, sizeof buffer) : 0;
        if (got <= 0)
            break;
        number.append(buffer, got);
    }
    ::close(pipeFds[0]);
    if (!number.endsWith('\n')) {
        stop(m_server);
        *error = QStringLiteral("Xvfb did not report its display");
        return false;
    }
    // "99\n" becomes ":99".
    m_name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

// openbox runs its start-up command once it manages the screen; that command marks a file.
bool XvfbDisplay::startWindowManager(QString *error)
{
    // Process 4242 on ":99" waits for openbox-ready-4242-99.
    m_readyFile = QDir::tempPath() + QStringLiteral("/openbox-ready-") + QString::number(::getpid())
        + QLatin1Char('-') + m_name.mid(1);
    // A file left by an earlier process with the same pid would pass for readiness.
    QFile::remove(m_readyFile);
    const QByteArray display = "DISPLAY=" + m_name.toLatin1();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // env sets DISPLAY for openbox alone; this process's own environment stays as it is.
    m_windowManager = spawn({"env", display, "openbox", "--sm-disable", "--startup",
                             "touch " + QFile::encodeName(m_readyFile)},
                            &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (m_windowManager < 0) {
        *error = QStringLiteral("openbox does not start (is the openbox package installed?)");
        return false;
    }
    const timespec interval {0, kPollIntervalNs};
    // Steps of 20 ms make at most 1000 checks.
    for (int waited = 0; waited < kReadyTimeoutMs; waited += int(kPollIntervalNs / 1000000)) {
        if (QFile::exists(m_readyFile))
            return true;
        if (exited(m_windowManager)) {
            // Already reaped, so the destructor must not signal this pid.
            m_windowManager = -1;
            break;
        }
        nanosleep(&interval, nullptr);
    }
    *error = QStringLiteral("openbox did not come up on ") + m_name;
    return false;
}

void XvfbDisplay::exportEnvironment() const
{
    // Needs a successful start, since the name is empty before, and must precede the application
    // object, which picks its platform plugin when constructed.
    qputenv("DISPLAY", m_name.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    qputenv("GALLIUM_DRIVER", "llvmpipe");
    qunsetenv("WAYLAND_DISPLAY");
}
