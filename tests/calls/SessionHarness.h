#pragma once

#include "CallTestSupport.h"
#include "ChannelListener.h"
#include "calls/CallSignalMessage.h"
#include "calls/CallTransport.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariantList>

#include <memory>

class EventServers;

// One frame as the subscription channel delivers it, stamped at time (seconds).
QByteArray signallingFrame(qint64 time, const QJsonObject &request, qint32 id);
qint64 nowSeconds();
QJsonObject sdpRequest(const QString &sdp, int connectionId);
QJsonObject candidateRequest(const QString &sdp, int connectionId,
                             const QString &mid = QStringLiteral("0"));

// A one-to-one session on its own: the test hands it frames as its subscription channel
// would and plays its page; what it publishes is read back from nginx with nchan.
struct SessionHarness
{
    TestCallEnvironment environment;
    std::unique_ptr<vorlane::calls::CallTransport> transport;
    std::unique_ptr<FakeCallPage> page;
    ChannelListener published;
    qint32 nextId = 1000;

    // False when the listener did not connect.
    bool open(const EventServers &servers, bool isInitiator, const QString &session,
              const QString &peer);
    vorlane::calls::WebRtcCall *call() { return transport->webRtcCall(); }
    // Hands request to the session as a frame stamped at time, with a fresh id.
    void receive(const QJsonObject &request, qint64 time = nowSeconds());
    QVariantList lastInitialize() const;
};
