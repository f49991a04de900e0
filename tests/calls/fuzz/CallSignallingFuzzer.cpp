// Fuzzes the receive path of a one-to-one call session: the frames of its subscription channel
// (nchan's meta lines, an empty line, the signalling JSON a peer publishes), between which the call
// page reports what it did (the input's form: SignallingReplay). Whatever the peer sends, nothing
// crashes, and the session's connection generation never goes back nor leaves the positive
// numbers.

#include "../SignallingReplay.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkProxy>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    // No proxy: the system's is asked on a thread of its own for every socket.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString violation = SignallingReplay::violation(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!violation.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(violation));
        std::abort();
    }
    return 0;
}
