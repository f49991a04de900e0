#pragma once

#include "foundation/network/JsonHttpRequest.h"

namespace vorlane {

// Root of every server call. A call class fixes method, path and settings in its
// constructor and returns its parameters object from toJson(); ApiClient::doSend wraps
// that object in the encrypted envelope unless authRequired() is false (only the login).
//
// A call whose arguments cannot make a safe request (an id that would change the URL path)
// records why in localError(); such a request must be failed locally, never sent.
class Request : public dwel::network::JsonHttpRequest
{
    Q_OBJECT
public:
    explicit Request(QObject *parent = nullptr);

    bool authRequired() const { return m_authRequired; }
    void setAuthRequired(bool required) { m_authRequired = required; }

    // Empty for a request that may be sent.
    QString localError() const { return m_localError; }

    // The session key the last attempt was sealed under (empty for a call sent in the clear).
    // The server answers under the session the request names, so its answer opens with this
    // key, even after a newer login replaced the engine's.
    QByteArray sessionKey() const { return m_sessionKey; }
    void setSessionKey(const QByteArray &key) { m_sessionKey = key; }

protected:
    // For constructors: marks the request as one that must not leave the client.
    void setLocalError(const QString &reason) { m_localError = reason; }

private:
    bool m_authRequired = true;
    QString m_localError;
    QByteArray m_sessionKey;
};

} // namespace vorlane
