#pragma once

#include "JsonLineProcess.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

// Runs janus_gateway.py of this folder for the life of the object: Debian's Janus with its
// WebSocket transport and video room plugin on free loopback ports of the current network
// namespace, one room with a pin, random secrets; and lets a test send Admin API requests.
class JanusGateway
{
public:
    JanusGateway() = default;
    JanusGateway(const JanusGateway &) = delete;
    JanusGateway &operator=(const JanusGateway &) = delete;

    // Starts Janus and waits until it serves; false with the reason in *error.
    bool start(QString *error);

    // "ws://127.0.0.1:<port>": the Janus API over WebSocket.
    QString wsUrl() const;
    QString apiSecret() const;
    // The room's number as decimal text, and its pin.
    QString room() const;
    QString pin() const;

    // One Admin API request ({"janus": "destroy_session", "session_id": N}, ...); the
    // gateway's answer, an empty object when none came.
    QJsonObject admin(const QJsonObject &request);

private:
    QTemporaryDir m_folder;
    JsonLineProcess m_process;
    QJsonObject m_info;
};
