/*
 * Builds the JSON of outgoing call messages and takes incoming frames apart. A builder makes a
 * bare request, newId() draws a number, and envelope() joins the two into the bytes to publish;
 * parseFrame() works the other way but leaves the body as text, its JSON unparsed. The functions
 * share no state.
 */
#include "calls/CallSignalMessage.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringList>

namespace vorlane::calls::CallSignalMessage {

namespace {

QJsonObject request(const char *type)
{
    return {{QStringLiteral("requestType"), QLatin1String(type)}};
}

} // namespace

QJsonObject startCall()
{
    return request("startCall");
}

QJsonObject endCall()
{
    return request("endCall");
}

QJsonObject userBusy()
{
    return request("userBusy");
}

QJsonObject pickup()
{
    return request("pickup");
}

QJsonObject contact(const QString &fingerprint)
{
    QJsonObject object = request("contact");
    object.insert(QStringLiteral("fingerprint"), fingerprint);
    object.insert(QStringLiteral("userSignature"), QString());
    object.insert(QStringLiteral("transportSignature"), QString());
    object.insert(QStringLiteral("userPublicKey"), QString());
    return object;
}

QJsonObject askRenegotiation(bool hasLocalVideo)
{
    // Spelled as the peers spell it.
    QJsonObject object = request("askRenegatiation");
    object.insert(QStringLiteral("slave"), true);
    if (hasLocalVideo)
        object.insert(QStringLiteral("video"), true);
    return object;
}

QJsonObject sdp(const QString &payloadType, const QString &sdp, int connectionId)
{
    return {{QStringLiteral("requestType"), payloadType},
            {QStringLiteral("sdp"), sdp},
            {QStringLiteral("os"), QStringLiteral("android")},
            {QStringLiteral("wrtc"), QStringLiteral("M77")},
            {QStringLiteral("suffix"), QStringLiteral("raw")},
            {QStringLiteral("connectionId"), connectionId}};
}

QJsonObject candidate(int connectionId, const QJsonObject &candidate)
{
    QJsonObject object = request("candidate");
    object.insert(QStringLiteral("connectionId"), connectionId);
    object.insert(QStringLiteral("candidate"), candidate);
    return object;
}

QJsonObject candidateObject(const QString &sdpMid, const QString &sdp, int sdpMLineIndex)
{
    return {{QStringLiteral("sdpMid"), sdpMid},
            {QStringLiteral("sdp"), sdp},
            {QStringLiteral("sdpMLineIndex"), sdpMLineIndex}};
}

QByteArray envelope(QJsonObject request, qint32 id)
{
    // request is a copy, so the caller's object stays without the id. A pickup with id 7 gives
    // {"request":{"id":7,"requestType":"pickup"}}, as QJsonObject keeps its keys sorted.
    request.insert(QStringLiteral("id"), id);
    return QJsonDocument(QJsonObject {{QStringLiteral("request"), request}})
        .toJson(QJsonDocument::Compact);
}

qint32 newId()
{
    // Half of the unsigned range comes out negative: 4294967295 becomes -1.
    return static_cast<qint32>(QRandomGenerator::system()->generate());
}

Frame parseFrame(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    // The compact JSON of envelope() has no raw line breaks, since those inside strings are
    // escaped, so the split cannot cut such a body apart. The list has at least one part even for
    // empty data.
    const QStringList parts = text.split(QStringLiteral("\n\n"));
    const QString idLine = parts.first().section(QLatin1Char('\n'), 0, 0);
    // From "id: 1234567890:2", mid(4) leaves "1234567890:2" and section() the "1234567890" before
    // the colon.
    const QString time = idLine.mid(4).section(QLatin1Char(':'), 0, 0).left(10);
    return {time.toLongLong(), parts.last()};
}

} // namespace vorlane::calls::CallSignalMessage
