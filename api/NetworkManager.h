#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace dwel::network {
class Request;
class RetryRequestQueue;
} // namespace dwel::network

namespace vorlane {

class ApiClient;
class ClientAccount;
class CryptoEngine;

// Everything one account needs to talk to the server: it owns the account's crypto engine
// (loaded from the account's key files and public key folder), the API client and the
// client's retry queue, and offers one call to send a request (urgent ones skip the wait
// for ready). It keeps the network monitor running exactly while the event channel is not
// up, and forwards the client's online and ready state and its update notice.
//
// The account is not owned and must outlive the manager. GUI thread only.
class NetworkManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool online READ isOnline NOTIFY onlineChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
    Q_PROPERTY(vorlane::ApiClient *api READ api CONSTANT)

public:
    // The priority that lets a request out while online but not yet ready.
    static constexpr int kUrgentPriority = 10000;

    explicit NetworkManager(ClientAccount *account, QObject *parent = nullptr);
    ~NetworkManager() override;

    // Queues the request; urgent replaces its priority with kUrgentPriority. The outcome
    // reaches the caller through the request's own completion callback and signals. Once the
    // manager is being destroyed a request is dropped unsent and without completion: what
    // ends while the queue empties may not start more work.
    void send(dwel::network::Request *request, bool urgent = false);

    bool isOnline() const;
    bool isReady() const;
    // The connection as the interface shows it: ready, or the event channel being reconnected
    // on purpose (the connection banner stays hidden then). What the interface tells of other
    // people's presence holds only while connected.
    bool isConnected() const { return m_connected; }
    // False when the account's key pair or certificate did not load.
    bool hasKeys() const { return m_hasKeys; }
    ApiClient *api() const { return m_api; }
    CryptoEngine *cryptoEngine() const { return m_engine.get(); }

signals:
    void onlineChanged(bool isOnline);
    void readyChanged();
    void connectedChanged();
    void appNeedUpdate(QString latestBuild, QString latestVersion, QString url,
                       QString platformRequirements, bool required);

public slots:
    // Drops every waiting request and aborts those on the wire.
    void cleanQueue();
    void apiOnlineChanged();
    void apiOfflineChanged();

private:
    void updateConnected();

    std::unique_ptr<CryptoEngine> m_engine;
    bool m_hasKeys = false;
    bool m_connected = false;
    bool m_closing = false;
    ApiClient *m_api = nullptr;
    dwel::network::RetryRequestQueue *m_queue = nullptr;
};

} // namespace vorlane
