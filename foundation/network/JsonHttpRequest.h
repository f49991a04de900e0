#pragma once

#include "foundation/network/HttpRequest.h"

#include <QJsonDocument>

namespace dwel::network {

// A request whose payload a subclass supplies as JSON; the server API client wraps
// that payload into its envelope before the request is sent.
class JsonHttpRequest : public HttpRequest
{
    Q_OBJECT

public:
    explicit JsonHttpRequest(QObject *parent = nullptr) : HttpRequest(parent) { }

    virtual QJsonDocument toJson() const = 0;
};

} // namespace dwel::network
