#pragma once

#include "foundation/network/NetworkMonitor.h"

#include <QUrl>

class QNetworkAccessManager;
class QTimer;

namespace dwel::network {

// Decides reachability by probing one URL with a GET, again and again: each probe opens a
// new connection (HTTP/1.1, TLS verified like HttpRequestManager's, no identification
// headers, no queue) and is cancelled after 3 s without progress; the next one starts
// `timeout` ms after the previous one ended. A probe goes out once the platform's root
// certificates are read, off this thread (whenServerTrustReady()).
//
// A probe that ends with a refused connection, an unknown host, a time-out, a cancel, a
// temporary network or session failure or an unknown network error makes the status
// Offline and emits error() (after every such probe). Any other end counts as reached
// (Online), whatever the HTTP status, and also a closed connection, a failed TLS
// handshake or a proxy error.
//
// Lives on the thread that created it.
class UrlNetworkMonitor : public NetworkMonitor
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout NOTIFY timeoutChanged)

public:
    explicit UrlNetworkMonitor(QObject *parent = nullptr);

    Status status() const override { return m_status; }
    // Probes as soon as the event loop runs; every later probe follows the end of the previous
    // one.
    void start() override;
    // No further probe starts; a probe still running updates the status when it ends.
    void stop() override;

    QUrl url() const { return m_url; }
    // Used from the next probe on.
    void setUrl(const QUrl &url);
    // The pause between the end of one probe and the start of the next, ms.
    int timeout() const { return m_timeout; }
    void setTimeout(int timeout);
    void setStatus(Status status);

public slots:
    // One probe.
    void onTimeout();

signals:
    void urlChanged();
    void timeoutChanged();
    void error();

private:
    void sendProbe();

    QUrl m_url;
    Status m_status = Offline;
    QNetworkAccessManager *m_manager;
    QTimer *m_probeTimer;
    int m_timeout = 5000;
    bool m_stopped = true;
};

} // namespace dwel::network
