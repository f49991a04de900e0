// Reads the platform's roots on the global pool, then exits with that pool thread ending only
// after OpenSSL's exit handler, as an idle pool thread stopped or expiring at the program's end
// does on a loaded machine. Whatever OpenSSL state the thread still holds then is never freed:
// under LeakSanitizer the exit fails.
#include "foundation/network/ServerTrust.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::mutex gateMutex;
std::condition_variable gateOpened;
bool gateOpen = false;
std::atomic<pid_t> poolThreadId {0};

// Held by the pool thread from its C++ thread-local destructors, which run after the thread
// counts as finished for Qt and before its other thread-local data (OpenSSL's) is destroyed.
struct ExitGate
{
    ~ExitGate()
    {
        std::unique_lock<std::mutex> lock(gateMutex);
        gateOpened.wait(lock, [] { return gateOpen; });
    }
};

// Registered before OpenSSL registers its own handler, so it runs after it.
void releasePoolThread()
{
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        gateOpen = true;
    }
    gateOpened.notify_all();
    // The thread is detached: its entry under /proc goes once its destructors have run.
    const QString entry = QStringLiteral("/proc/self/task/%1").arg(poolThreadId.load());
    QDeadlineTimer deadline(30000);
    while (QFileInfo::exists(entry) && !deadline.hasExpired())
        QThread::msleep(1);
    if (QFileInfo::exists(entry))
        std::fputs("the pool thread did not end\n", stderr);
}

} // namespace

int main(int argc, char **argv)
{
    std::atexit(releasePoolThread);
    QCoreApplication app(argc, argv);
    // One thread: the gate and the read share it.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->start([] {
        static thread_local ExitGate gate;
        poolThreadId = pid_t(::syscall(SYS_gettid));
    });
    dwel::network::whenServerTrustReady(&app, [] { QCoreApplication::quit(); });
    return app.exec();
}
