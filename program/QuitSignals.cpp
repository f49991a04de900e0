#include "program/QuitSignals.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcQuitSignals, "quitsignals")

namespace {

// Open from catchFromStart() to the process's end; a handler may run on any thread at any time.
int g_pipe[2] = {-1, -1};
pid_t g_process = 0;

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

bool QuitSignals::catchFromStart()
{
    if (g_pipe[0] < 0) {
        // Non-blocking: a handler never waits for a full pipe (one byte is all a quit needs).
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            g_pipe[0] = g_pipe[1] = -1;
            return false;
        }
        g_process = ::getpid();
    }
    struct sigaction action = {};
    action.sa_handler = &QuitSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t blocked;
    sigemptyset(&blocked);
    bool installed = true;
    for (const int signal : kQuitSignals) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        installed = ::sigaction(signal, &action, nullptr) == 0 && installed;
        sigaddset(&blocked, signal);
    }
    // After the handlers: one that came while blocked is handled here.
    return ::pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr) == 0 && installed;
}

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
    if (g_pipe[0] < 0) {
        qCWarning(lcQuitSignals) << "QuitSignals"
                                 << "The signals are not caught";
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        if (!drain())
            return;
        m_requested = true;
        QCoreApplication::quit();
    });
}

int QuitSignals::exec()
{
    m_requested = drain() || m_requested;
    if (m_requested) {
        qCInfo(lcQuitSignals) << "exec"
                              << "A quit signal came during the start";
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
    const int code = QCoreApplication::exec();
    // The loop acted on what came before and in it.
    m_requested = false;
    return code;
}

bool QuitSignals::drain()
{
    if (g_pipe[0] < 0)
        return false;
    bool read = false;
    char bytes[64];
    for (;;) {
        const ssize_t got = ::read(g_pipe[0], bytes, sizeof bytes);
        if (got > 0) {
            read = true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return read;
    }
}

void QuitSignals::handle(int signal)
{
    const int savedErrno = errno;
    if (::getpid() != g_process) {
        // A child between its fork and its exec: it ends as the signal would end it.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        ::raise(signal);
        errno = savedErrno;
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}
