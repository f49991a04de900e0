#include "foundation/network/ServerTrust.h"

#include "foundation/network/NetworkLogging.h"
#include "foundation/network/RootCertificate.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QMutex>
#include <QPromise>
#include <QSet>
#include <QSslCertificate>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <openssl/crypto.h>

namespace dwel::network {

namespace {

// Each root once: Debian's certificate folder holds every root as a file of its own and again
// in the bundle beside them, and Qt reads both. The list is held for the program's life and
// added to the store of every connection.
const QList<QSslCertificate> &platformRoots()
{
    static const QList<QSslCertificate> roots = [] {
        QList<QSslCertificate> distinct;
        QSet<QSslCertificate> seen;
        for (const QSslCertificate &root : QSslConfiguration::systemCaCertificates()) {
            if (!seen.contains(root)) {
                seen.insert(root);
                distinct.append(root);
            }
        }
        return distinct;
    }();
    return roots;
}

// The one read of the platform's roots on the thread pool, started by the first call.
const QFuture<void> &platformRootsRead()
{
    static const QFuture<void> read = [] {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        QFuture<void> future = promise->future();
        QThreadPool::globalInstance()->start([promise] {
            platformRoots();
            // The read leaves OpenSSL's error queue and random generators on this pool thread.
            // Freed now: the thread may end as the program exits, after OpenSSL's exit handler
            // has stopped freeing such state, and it would be left behind.
            OPENSSL_thread_stop();
            promise->finish();
        });
        return future;
    }();
    return read;
}

// The server's own root, parsed once for each text it comes as: OpenSSL 3 takes longer to read a
// certificate than many a request takes, and every connection asks for it.
QList<QSslCertificate> serverRoots(const std::string &pem)
{
    static QMutex mutex;
    static std::optional<std::pair<std::string, QList<QSslCertificate>>> parsed;
    const QMutexLocker locker(&mutex);
    if (!parsed || parsed->first != pem)
        parsed.emplace(pem, QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem));
    return parsed->second;
}

} // namespace

void preloadServerTrust()
{
    platformRootsRead();
}

void whenServerTrustReady(QObject *context, std::function<void()> ready)
{
    // The watcher goes with the context; it reports a read that has ended from the event loop.
    auto *watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, ready = std::move(ready)] {
                         watcher->deleteLater();
                         ready();
                     });
    watcher->setFuture(platformRootsRead());
}

QSslConfiguration serverSslConfiguration()
{
    const QList<QSslCertificate> extra = serverRoots(rootCertificatePem());
    if (extra.isEmpty())
        qCWarning(lcHttpRequestManager) << "serverSslConfiguration: the root certificate does not"
                                           " parse; only the platform's roots are trusted";

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setCaCertificates(platformRoots() + extra);
    return configuration;
}

} // namespace dwel::network
