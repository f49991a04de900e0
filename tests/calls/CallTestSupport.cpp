/*
 * Supplies the call tests with an environment whose identity and clock they can shift, and with a
 * recorder for what a call asks of its page. Keys are random hashes, handed out in standard or
 * URL-safe base64. FakeCallPage connects to the signals of a WebRtcCall and appends each emission,
 * with its arguments in signal order, to a single list, which the tests then query by name or read
 * as a sequence.
 */
#include "CallTestSupport.h"

#include <QDateTime>
#include <QRandomGenerator>

using vorlane::calls::WebRtcCall;

// Members are initialised in the order of their declaration, so ownHash has to stay declared
// before identityHash, which copies it.
TestCallEnvironment::TestCallEnvironment() : ownHash(randomKeyHash()), identityHash(ownHash) { }

QString TestCallEnvironment::myPkHash(bool urlSafe) const
{
    return urlSafe ? urlSafeHash(identityHash) : QString::fromLatin1(identityHash.toBase64());
}

// This reads ownHash while myPkHash() reads identityHash. The two agree until a test changes one
// of them.
QByteArray TestCallEnvironment::selfPkHash(bool urlSafe) const
{
    return urlSafe ? ownHash.toBase64(QByteArray::Base64UrlEncoding) : ownHash.toBase64();
}

qint64 TestCallEnvironment::currentMSecs()
{
    // The offset is in milliseconds: 5000 puts this clock five seconds ahead of the system's.
    return QDateTime::currentMSecsSinceEpoch() + clockOffsetMs;
}

QByteArray randomKeyHash()
{
    quint32 words[8];
    QRandomGenerator::global()->fillRange(words);
    // Eight words of four bytes make 32 bytes. QByteArray copies them, so the local array may go
    // out of scope.
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words);
}

QString urlSafeHash(const QByteArray &hash)
{
    return QString::fromLatin1(hash.toBase64(QByteArray::Base64UrlEncoding));
}

FakeCallPage::FakeCallPage(WebRtcCall *call, QObject *parent) : QObject(parent)
{
    connect(call, &WebRtcCall::initializePeerConnection, this,
            [this](bool isConference, bool isInitiator, const QVariantList &iceServers,
                   bool withAudioTrack, int connectionId) {
                record(QStringLiteral("initializePeerConnection"),
                       {isConference, isInitiator, iceServers, withAudioTrack, connectionId});
            });
    connect(call, &WebRtcCall::initializeSubscribePeerConnection, this,
            [this](qlonglong id, const QVariantList &iceServers) {
                record(QStringLiteral("initializeSubscribePeerConnection"), {id, iceServers});
            });
    connect(call, &WebRtcCall::remoteDescription, this,
            [this](const QString &os, const QString &sdp) {
                record(QStringLiteral("remoteDescription"), {os, sdp});
            });
    connect(call, &WebRtcCall::subscribeRemoteDescription, this,
            [this](qlonglong id, const QString &sdp) {
                record(QStringLiteral("subscribeRemoteDescription"), {id, sdp});
            });
    connect(call, &WebRtcCall::addIceCandidate, this,
            [this](const QString &sdpMid, const QString &sdp, int index) {
                record(QStringLiteral("addIceCandidate"), {sdpMid, sdp, index});
            });
    connect(call, &WebRtcCall::askedForRenegotiation, this,
            [this] { record(QStringLiteral("askedForRenegotiation"), {}); });
    connect(call, &WebRtcCall::addAudioTrack, this,
            [this] { record(QStringLiteral("addAudioTrack"), {}); });
    connect(call, &WebRtcCall::subscribeUnpublished, this,
            [this](qlonglong id) { record(QStringLiteral("subscribeUnpublished"), {id}); });
    connect(call, &WebRtcCall::pickupRequest, this,
            [this] { record(QStringLiteral("pickupRequest"), {}); });
    connect(call, &WebRtcCall::subscriptionWebSocketConnected, this,
            [this] { record(QStringLiteral("subscriptionWebSocketConnected"), {}); });
}

void FakeCallPage::record(const QString &name, const QVariantList &args)
{
    m_events.append({name, args});
}

QList<FakeCallPage::Event> FakeCallPage::events(const QString &name) const
{
    QList<Event> named;
    for (const Event &event : m_events) {
        if (event.name == name)
            named.append(event);
    }
    return named;
}

// An empty list means either that the event never came or that it has no arguments, as with
// pickupRequest; events() tells the two apart.
QVariantList FakeCallPage::last(const QString &name) const
{
    const QList<Event> named = events(name);
    return named.isEmpty() ? QVariantList() : named.last().args;
}

// Repeated names are kept, so the list shows order and number of events alike.
QStringList FakeCallPage::names() const
{
    QStringList list;
    for (const Event &event : m_events)
        list.append(event.name);
    return list;
}
