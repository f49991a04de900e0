#pragma once

#include "api/EventId.h"
#include "api/SyncStatus.h"
#include "foundation/network/HttpRequestManager.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QVariantMap>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

#include <openssl/types.h>

class QNetworkAccessManager;
class QTimer;
class QWebSocket;

namespace client_proxy {
class ProxySelector;
}

namespace dwel::network {
class UrlNetworkMonitor;
}

namespace vorlane {

class ClientAccount;
class CryptoEngine;
class Request;

// The messenger's one client of the messaging server. Every call (a vorlane::Request) goes
// through the attached retry queue into doSend(), which wraps its parameters in the
// encrypted envelope, sets the session header and hands it to the HTTP layer;
// getJsonResponse() reads and opens the answer inside the caller's finished callback.
//
// logIn() runs the login: the auth call with the certificate installs the session key in
// the engine and yields the UDID, then the push token registration completes it with
// loggedIn(). Failed steps are retried after 2 to 5 seconds for as long as the client lives.
// The own profile of the auth answer is handed on with profileInfoReceived() once device
// linking allows (Completed: at once; Finished: at the next onSyncLoginCompleted()), and with
// linking finished or completed the feature flags are fetched after the login; they are
// announced and their dashboard layout and media compression parameters stored in the account.
// An auth answer whose result does not open never touches the account's keys: the client
// reports authResultUndecryptable() (device linking decides whether a linked device's
// copied data goes), then authError(), and retries.
//
// Once logged in, the client keeps the event channel open: one WebSocket to the server's
// nchan subscriber ("<address>/sub?session=<push token>", subprotocol "ws+meta.nchan").
// Each text frame is parsed (EventFrame), frames whose id is not newer than the newest
// accepted one are dropped, the body is percent-decoded and, unless it is the channel's
// own self-ping echo or not a JSON object, handed to every listener with
// longPollMessageReceived(). Pushes are hints: listeners take the data that matters
// (keys, addresses, sync state) only from authenticated API answers, never from a body.
// A WebSocket ping and a self-ping (a post to "<address>/pub?session=...") go out every
// ping interval; the fourth unanswered one of either aborts the socket, and a lost
// channel is replaced within the reconnect time unless it is marked offline, in which
// case the network monitor brings it back. An enabled watchdog replaces a channel that
// sent no text frame for its interval.
//
// Connectivity: with an account, the constructor chooses the server address (stored
// proxy address, else the account's default), starts the proxy selector and the network
// monitor. The client is online while the monitor reaches the server or the channel is
// connected. Without an account the client talks only to the address given with
// setServerUrl(): no address choice, no monitor, no event channel of its own, no feature
// flag fetch after a login, and the event id is not kept.
//
// The engine and the account are not owned and must outlive the client; a queue must be
// attached (setQueue) before the first request. Lives on the GUI thread; the proxy
// selector's result is handed over to it. The UDID, session id, push token and key
// material never reach the log, nor do push bodies.
class ApiClient : public dwel::network::HttpRequestManager
{
    Q_OBJECT
    Q_PROPERTY(bool wsConnected READ getWsConnected NOTIFY wsConnectedChanged)
    Q_PROPERTY(bool wsOffline READ getWsOffline NOTIFY wsOfflineChanged)
    Q_PROPERTY(bool wsReconnectHack READ wsReconnectHack NOTIFY wsReconnectHackChanged)
public:
    static constexpr const char *kSessionHeader = "X-Vorlane-Session";

    // The event channel's timing. Tests shorten them; the program uses the defaults.
    struct ChannelTimings
    {
        int pingIntervalMs = 2000;
        int watchdogMs = 30000;
        int reconnectMs = 5000;
    };
    static constexpr int kPingRetriesLimit = 3;
    // A pong or echo older than this does not count as an answer.
    static constexpr qint64 kPingStaleMs = 999;
    // Text frames longer than this are dropped (pushes are small JSON objects).
    static constexpr qsizetype kMaxFrameSize = 1024 * 1024;

    explicit ApiClient(CryptoEngine *engine, QObject *parent = nullptr);
    ApiClient(CryptoEngine *engine, ClientAccount *account, QObject *parent = nullptr);
    ~ApiClient() override;

    // The base address (scheme, host, optional port) of every request.
    QString serverUrl() const { return m_serverUrl; }
    void setServerUrl(const QString &url);

    void logIn();
    void sendAuthRequest();
    void sendPushTokensRequest();
    Q_INVOKABLE void updateFeatureFlags();
    // Device linking's status, read at each login; without one the device is a main device
    // (Completed).
    void setSyncStatusSource(std::function<SyncStatus()> source);

    // Sends a request through the queue; a request of a foreign type is refused.
    void doSend(dwel::network::Request *request) override;

    // The finished request's answer; with decrypt, "result"."decryptedResult" holds the
    // opened "encryptedResult" (an empty object when it does not open), opened with the session
    // key the request was sealed under. A body that is not JSON gives an empty document.
    QJsonDocument getJsonResponse(dwel::network::Request *request, bool decrypt) const;

    // The server's user id of a key hash in either Base64 alphabet (the own one when
    // empty): the upper-case name-based UUID (version 5) of its standard Base64 form.
    Q_INVOKABLE QString uuidV5(const QString &fingerprint = QString()) const;
    QByteArray pkHash() const;

    // The payload sealed for a receiver's public key; empty when none is known or sealing
    // fails.
    QByteArray encryptMessage(const QByteArray &data, const QByteArray &pkHash) const;
    QByteArray encryptMessage(const QByteArray &data, EVP_PKEY *publicKey) const;

    void clearNetworkCaches();

    bool isLoggedIn() const { return m_isLoggedIn; }
    QByteArray udid() const { return m_udid; }
    // The push token: "mzlpmiesp:" followed by the UDID.
    QString channelSession() const { return m_channelSession; }
    QString longPollUrl() const { return m_longPollUrl; }
    QString shortContactLink() const { return m_shortContactLink; }

    // Event channel.
    void setChannelTimings(const ChannelTimings &timings);
    ChannelTimings channelTimings() const { return m_timings; }
    bool getWsConnected() const;
    bool getWsOffline() const { return m_wsOffline; }
    bool wsReconnectHack() const { return m_wsReconnectHack; }
    EventId lastEventId() const { return m_lastEventId; }
    int pingRetries() const { return m_pingRetries; }
    int pingSelfRetries() const { return m_pingSelfRetries; }
    // Throws the socket away without running the disconnect handling.
    void resetLongPollSocket();
    // Switches the watchdog on or off; before the first open only the wish is kept.
    void startWsReconnectTimer(bool enable);
    // Consumes a self-ping echo: true when body is one (timely or not).
    bool processLongPoll(const QByteArray &body);

    // Connectivity.
    void setupProxySelector(const QString &provider, const QString &defaultAddress);
    Q_INVOKABLE void updateProxySelector();
    void updateProxyAndLogin();
    void setOnline(bool online) override;
    void startNetworkMonitor();
    void stopNetworkMonitor();
    dwel::network::UrlNetworkMonitor *networkMonitor() const { return m_networkMonitor; }
    // The address the proxy selector chose; empty until one is chosen.
    QString selectedAddress() const;
    // An update download URL moved onto the chosen server's host (kept on the
    // content-delivery domain).
    QString getUpdateUrl(const QString &url) const;
    QString getApiUrl(const QString &url) const;

public slots:
    void onLoggedIn();
    // Device linking's imported data is in place: a profile held back at login goes out now.
    void onSyncLoginCompleted();
    // The program is quitting: the network monitor stops and the last event id is kept for the
    // next start. The program connects it to the application's aboutToQuit; a client with an
    // account only.
    void onAboutToQuit();
    void startLongPoll();
    void stopLongPoll();
    void onPingWsTimeout();
    void onNetworkStatusChanged();

signals:
    void loginStarted();
    void loggedIn();
    void wantKeyIsSlave(bool isSlave);
    void authError();
    void tokenError();
    void authResultUndecryptable();
    void featureFlags(QVariantMap featureFlags);
    void profileInfoReceived(QString name, QString organisation, QString position, QString avatar);
    void longPollMessageReceived(QByteArray message);
    void wsConnectedChanged();
    void wsOfflineChanged();
    void wsReconnectHackChanged();
    void wsReconnected();
    void wsHackReconnected();
    void proxyReceived();

private:
    void chooseAddresses();
    void loadLastEventId();
    void onReadyChanged();
    void storeSelectedAddress(const QString &address);
    QString selectedHost() const;
    void onProxyChecked();
    void onSocketConnected();
    void onSocketDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onSocketStateChanged(QAbstractSocket::SocketState state);
    void onSslErrors(const QList<QSslError> &errors);
    void onPong(quint64 elapsed, const QByteArray &payload);
    void onTextMessage(const QString &text);
    void onBinaryMessage(const QByteArray &data);
    void onWatchdogTimeout();
    void reconnectBySignal();
    void reconnectByTimer();
    void cancelReconnect();
    void abortChannel(const char *limitMessage);
    void postSelfPing(qint64 nowMs);
    void setWsOffline(bool offline);

    void onAuthFinished(dwel::network::Request *request);
    void onPushTokensFinished(dwel::network::Request *request);
    void onFeatureFlagsFinished(dwel::network::Request *request);
    void storeFeatureFlags(const QJsonObject &flags);
    struct Profile
    {
        QString name, organisation, position, avatar;
    };
    void handOverProfile(const Profile &profile, SyncStatus status);
    SyncStatus syncStatus() const;
    void retryAuth();
    bool prepare(Request *request, QString *failure);
    // Ends a request that could not be made ready, as the HTTP layer ends one it cannot send.
    void failLocally(dwel::network::Request *request, const QString &reason);

    CryptoEngine *m_engine;
    QString m_serverUrl;
    QString m_channelSession;
    QByteArray m_udid;
    QString m_longPollUrl;
    bool m_isLoggedIn = false;
    QString m_shortContactLink;
    std::function<SyncStatus()> m_syncStatus;
    std::optional<Profile> m_heldProfile;

    ClientAccount *m_account = nullptr;
    QNetworkAccessManager *m_transport = nullptr;
    ChannelTimings m_timings;
    QPointer<QWebSocket> m_socket;
    QTimer *m_pingTimer = nullptr;
    QTimer *m_wsReconnectTimer = nullptr;
    QPointer<QTimer> m_reconnectTimer;
    QMetaObject::Connection m_proxyReceivedConnection;
    bool m_wsReconnectTimerEnabled = false;
    int m_pingRetries = 0;
    int m_pingSelfRetries = 0;
    bool m_wsReconnecting = false;
    bool m_wsOffline = true;
    bool m_wsReconnectHack = false;
    EventId m_lastEventId;
    QString m_eventChannel; // the channel session whose ids m_lastEventId counts

    std::unique_ptr<client_proxy::ProxySelector> m_proxySelector;
    // Replaced selectors, kept until the client goes: one may still run its pass.
    std::vector<std::unique_ptr<client_proxy::ProxySelector>> m_detachedSelectors;
    dwel::network::UrlNetworkMonitor *m_networkMonitor = nullptr;
};

} // namespace vorlane
