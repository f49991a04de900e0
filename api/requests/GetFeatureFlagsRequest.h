#pragma once

#include "api/Request.h"

namespace vorlane {

// GET /api/ff: the server's client settings; the envelope carries only the pepper.
class GetFeatureFlagsRequest : public Request
{
    Q_OBJECT
public:
    explicit GetFeatureFlagsRequest(QObject *parent = nullptr);
    QJsonDocument toJson() const override;
};

} // namespace vorlane
