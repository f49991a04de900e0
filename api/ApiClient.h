#pragma once

#include "foundation/network/HttpRequestManager.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QVariantMap>

#include <openssl/types.h>

namespace vorlane {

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
// An auth answer whose result does not open never touches the account's keys: the client
// reports authResultUndecryptable() (device linking decides whether a linked device's
// copied data goes), then authError(), and retries.
//
// The engine is not owned and must outlive the client; a queue must be attached
// (setQueue) before the first request. Lives on the GUI thread. The UDID, session id,
// push token and key material never reach the log.
class ApiClient : public dwel::network::HttpRequestManager
{
    Q_OBJECT
public:
    static constexpr const char *kSessionHeader = "X-Vorlane-Session";

    explicit ApiClient(CryptoEngine *engine, QObject *parent = nullptr);

    // The base address (scheme, host, optional port) of every request.
    QString serverUrl() const { return m_serverUrl; }
    void setServerUrl(const QString &url);

    void logIn();
    void sendAuthRequest();
    void sendPushTokensRequest();
    Q_INVOKABLE void updateFeatureFlags();

    // Sends a request through the queue; a request of a foreign type is refused.
    void doSend(dwel::network::Request *request) override;

    // The finished request's answer; with decrypt, "result"."decryptedResult" holds the
    // opened "encryptedResult" (an empty object when it does not open). A body that is not
    // JSON gives an empty document.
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

signals:
    void loginStarted();
    void loggedIn();
    void wantKeyIsSlave(bool isSlave);
    void authError();
    void tokenError();
    void authResultUndecryptable();
    void featureFlags(QVariantMap featureFlags);

private:
    void onAuthFinished(dwel::network::Request *request);
    void onPushTokensFinished(dwel::network::Request *request);
    void onFeatureFlagsFinished(dwel::network::Request *request);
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
};

} // namespace vorlane
