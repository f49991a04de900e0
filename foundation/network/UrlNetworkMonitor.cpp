#include "foundation/network/UrlNetworkMonitor.h"

#include "foundation/network/ServerTrust.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

namespace dwel::network {

namespace {

constexpr int kProbeTransferTimeoutMs = 3000;

bool isUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

} // namespace

UrlNetworkMonitor::UrlNetworkMonitor(QObject *parent)
    : NetworkMonitor(parent), m_manager(new QNetworkAccessManager(this)),
      m_probeTimer(new QTimer(this))
{
    m_probeTimer->setSingleShot(true);
    m_probeTimer->setInterval(m_timeout);
    connect(m_probeTimer, &QTimer::timeout, this, &UrlNetworkMonitor::onTimeout);
}

void UrlNetworkMonitor::start()
{
    m_stopped = false;
    // The first probe goes out from the event loop: a monitor started during start-up must not
    // hold up the first window on the TLS set-up of its probe.
    QTimer::singleShot(0, this, [this] {
        if (!m_stopped)
            onTimeout();
    });
}

void UrlNetworkMonitor::stop()
{
    m_stopped = true;
    m_probeTimer->stop();
}

void UrlNetworkMonitor::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
}

void UrlNetworkMonitor::setTimeout(int timeout)
{
    if (timeout == m_timeout)
        return;
    m_timeout = timeout;
    m_probeTimer->setInterval(m_timeout);
    emit timeoutChanged();
}

void UrlNetworkMonitor::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void UrlNetworkMonitor::onTimeout()
{
    m_probeTimer->stop();
    if (!m_url.isValid()
        || (m_url.scheme() != QLatin1String("https") && m_url.scheme() != QLatin1String("http"))) {
        // Nothing to reach: no address counts as no server.
        qDebug() << "NetworkMonitor: no http(s) URL to probe";
        setStatus(Offline);
        emit error();
        if (!m_stopped)
            m_probeTimer->start();
        return;
    }
    // The first probe of the process waits for the platform's root certificates to be read on
    // the thread pool, instead of reading them here while the first window is drawn.
    whenServerTrustReady(this, [this] { sendProbe(); });
}

void UrlNetworkMonitor::sendProbe()
{
    m_manager->clearConnectionCache();

    QNetworkRequest probe(m_url);
    probe.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    probe.setTransferTimeout(kProbeTransferTimeoutMs);
    probe.setSslConfiguration(serverSslConfiguration());
    QNetworkReply *reply = m_manager->get(probe);

    connect(reply, &QNetworkReply::sslErrors, this, [](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            qDebug() << "NetworkMonitor QSslError:" << static_cast<int>(error.error())
                     << error.errorString();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (isUnreachable(reply->error())) {
            setStatus(Offline);
            emit error();
        } else {
            setStatus(Online);
        }
        if (!m_stopped)
            m_probeTimer->start();
    });
}

} // namespace dwel::network
