#include "foundation/network/ServerTrust.h"

#include "foundation/network/NetworkLogging.h"
#include "foundation/network/RootCertificate.h"

#include <QSslCertificate>
#include <QThreadPool>

namespace dwel::network {

namespace {

const QList<QSslCertificate> &platformRoots()
{
    static const QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates();
    return roots;
}

} // namespace

void preloadServerTrust()
{
    QThreadPool::globalInstance()->start([] { platformRoots(); });
}

QSslConfiguration serverSslConfiguration()
{
    const std::string pem = rootCertificatePem();
    const QList<QSslCertificate> extra
        = QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem);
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
