#pragma once

#include "foundation/network/JsonHttpRequest.h"

namespace vorlane {

// Root of every server call. A call class fixes method, path and settings in its
// constructor and returns its parameters object from toJson(); ApiClient::doSend wraps
// that object in the encrypted envelope unless authRequired() is false (only the login).
class Request : public dwel::network::JsonHttpRequest
{
    Q_OBJECT
public:
    explicit Request(QObject *parent = nullptr);

    bool authRequired() const { return m_authRequired; }
    void setAuthRequired(bool required) { m_authRequired = required; }

private:
    bool m_authRequired = true;
};

} // namespace vorlane
