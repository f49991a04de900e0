#pragma once

#include "CallTestSupport.h"
#include "ChannelListener.h"
#include "calls/CallSignalMessage.h"
#include "calls/CallTransport.h"

#include "support/EventServers.h"
#include <QByteArray>

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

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
    QString session; // the id it was opened on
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

// The fixture of the test classes of one-to-one sessions: nginx with nchan started once per
// class, no voice session left over from the case before, and a fresh session id (prefix-1,
// prefix-2, ...) for each session a case opens.
class SessionTestCase : public QObject
{
    Q_OBJECT

protected:
    explicit SessionTestCase(const QString &prefix) : m_prefix(prefix) { }

    QString newSession();
    // Opens harness on a fresh session with peer, a random key hash unless given.
    bool openSession(SessionHarness &harness, bool isInitiator,
                     const QString &peer = urlSafeHash(randomKeyHash()));

    EventServers m_servers;

private slots:
    void initTestCase();
    void init();

private:
    const QString m_prefix;
    int m_sessionNumber = 0;
};
