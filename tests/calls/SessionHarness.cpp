/*
 * Sets up and drives one call session for a test. Opening a harness first attaches a listener to
 * the channel the session will publish on, then builds the transport, then the fake page on that
 * transport's call object. From there the test's JSON requests are wrapped as channel frames and
 * handed straight to the transport, while the base fixture supplies shared servers and numbered
 * session ids.
 */
#include "SessionHarness.h"

#include <QDateTime>
#include <QTest>

namespace message = vorlane::calls::CallSignalMessage;

QByteArray signallingFrame(qint64 time, const QJsonObject &request, qint32 id)
{
    return "id: " + QByteArray::number(time) + ":0\ncontent-type: application/octet-stream\n\n"
        + message::envelope(request, id);
}

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

QJsonObject sdpRequest(const QString &sdp, int connectionId)
{
    return message::sdp(QStringLiteral("sdp"), sdp, connectionId);
}

QJsonObject candidateRequest(const QString &sdp, int connectionId, const QString &mid)
{
    return message::candidate(connectionId, message::candidateObject(mid, sdp, 0));
}

bool SessionHarness::open(const EventServers &servers, bool isInitiator, const QString &session,
                          const QString &peer)
{
    this->session = session;
    environment.channel = servers.url();
    const QString role = isInitiator ? QStringLiteral("-initiator") : QStringLiteral("-receiver");
    // Listening comes first so that nothing the new transport publishes is missed. On a fresh
    // harness a failure here leaves transport and page null, so call() and receive() must not be
    // used after it.
    if (!published.listen(servers, session + role))
        return false;
    transport = std::make_unique<vorlane::calls::CallTransport>(
        isInitiator, peer, session,
        QList<vorlane::calls::StunTurn> {{QStringLiteral("stun:198.51.100.7:3478"), {}, {}}},
        &environment, nullptr);
    page = std::make_unique<FakeCallPage>(transport->webRtcCall());
    return true;
}

void SessionHarness::receive(const QJsonObject &request, qint64 time)
{
    transport->signalingReadyRead(signallingFrame(time, request, nextId++));
}

QVariantList SessionHarness::lastInitialize() const
{
    return page->last(QStringLiteral("initializePeerConnection"));
}

QString SessionTestCase::newSession()
{
    return QStringLiteral("%1-%2").arg(m_prefix).arg(++m_sessionNumber);
}

bool SessionTestCase::openSession(SessionHarness &harness, bool isInitiator, const QString &peer)
{
    return harness.open(m_servers, isInitiator, newSession(), peer);
}

void SessionTestCase::initTestCase()
{
    QString error;
    QVERIFY2(m_servers.start(&error), qPrintable(error));
}

void SessionTestCase::init()
{
    vorlane::calls::CallTransport::m_currentVoiceSession.clear();
}
