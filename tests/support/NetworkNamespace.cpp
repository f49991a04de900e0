/*
 * Puts the calling thread into a fresh network namespace and builds its network by running the ip
 * tool several times. Those runs are child processes started after unshare(), so they inherit the
 * new namespace and configure it, not the machine's. The old namespace stays reachable through an
 * open descriptor until the setup has succeeded or been undone.
 */
#include "NetworkNamespace.h"

#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace NetworkNamespace {

namespace {

// Runs ip once and blocks for up to 10 seconds. The merged channels put ip's own complaint into
// *error, beside the arguments that caused it.
bool ip(const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ip"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *error
            = QStringLiteral("ip %1: %2")
                  .arg(arguments.join(QLatin1Char(' ')),
                       QString::fromLocal8Bit(process.readAll()).trimmed() + process.errorString());
        return false;
    }
    return true;
}

} // namespace

bool enterWithVethPair(QString *error)
{
    // Network namespaces belong to threads, hence thread-self and not self, which would show the
    // main thread's. O_CLOEXEC keeps the descriptor out of the ip processes.
    const int previous = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (previous < 0) {
        *error = QStringLiteral("cannot open the current network namespace: ")
            + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::unshare(CLONE_NEWNET) != 0) {
        *error = QStringLiteral("unshare(CLONE_NEWNET): ")
            + QString::fromLocal8Bit(std::strerror(errno));
        ::close(previous);
        return false;
    }
    // Documentation addresses (RFC 5737, TEST-NET-2): routed nowhere, even if a packet got out.
    const bool ready = ip({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
                           QStringLiteral("up")},
                          error)
        && ip({QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("vcall0"),
               QStringLiteral("type"), QStringLiteral("veth"), QStringLiteral("peer"),
               QStringLiteral("name"), QStringLiteral("vcall1")},
              error)
        && ip({QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("198.51.100.1/24"),
               QStringLiteral("dev"), QStringLiteral("vcall0")},
              error)
        && ip({QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("198.51.100.2/24"),
               QStringLiteral("dev"), QStringLiteral("vcall1")},
              error)
        && ip({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("vcall0"),
               QStringLiteral("up")},
              error)
        && ip({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("vcall1"),
               QStringLiteral("up")},
              error);
    // The && chain stops at the first failing ip call, so *error still holds that call's reason
    // here. Going back leaves the half-built interfaces behind in the abandoned namespace.
    if (!ready)
        ::setns(previous, CLONE_NEWNET);
    ::close(previous);
    return ready;
}

} // namespace NetworkNamespace
