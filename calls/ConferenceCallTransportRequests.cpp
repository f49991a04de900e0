// The requests of the group call transport to the media gateway: framing, transaction ids,
// the three send paths and each request with its keys.
#include "calls/ConferenceCallTransport.h"

#include "calls/CallsLogging.h"
#include "calls/GatewayJson.h"
#include "calls/LogRedaction.h"

#include <QJsonDocument>

#include <utility>

namespace vorlane::calls {

namespace {

const QString kSessionPlaceholder = QStringLiteral("session_id_placeholder");
const QString kHandlePlaceholder = QStringLiteral("handle_id_placeholder");
const QString kRoomPlaceholder = QStringLiteral("room_placeholder");
const QString kFeedPlaceholder = QStringLiteral("feed_placeholder");
const QString kVideoRoomPlugin = QStringLiteral("janus.plugin.videoroom");

} // namespace

void ConferenceCallTransport::recordFeed(const QString &transaction, qint64 handleId)
{
    if (handleId == 0 || handleId == m_publisherHandleId)
        return;
    for (const PublisherInfo &feed : std::as_const(m_publishers)) {
        if (feed.handleId == handleId) {
            m_transactionFeeds.insert(transaction, feed.id);
            return;
        }
    }
}

QString ConferenceCallTransport::newTransactionId()
{
    return GatewayJson::transactionId(m_generator);
}

qint64 ConferenceCallTransport::roomNumber() const
{
    return m_conference.room.toLongLong(nullptr, 10);
}

QString ConferenceCallTransport::prepareJsonRequest(QJsonObject &json, const QString &kind)
{
    const QString transaction = newTransactionId();
    json.insert(QStringLiteral("janus"), kind);
    json.insert(QStringLiteral("apisecret"), m_conference.secret);
    json.insert(QStringLiteral("transaction"), transaction);
    return transaction;
}

void ConferenceCallTransport::sendText(const QString &text, const QJsonObject &logForm,
                                       const GatewayJson::Numbers &numbers)
{
    qCDebug(lcConference).noquote()
        << "sendText" << GatewayJson::render(LogRedaction::redacted(logForm), numbers);
    m_socket.sendTextMessage(text);
}

void ConferenceCallTransport::sendJson(const QJsonObject &json)
{
    sendText(GatewayJson::render(json, {}), json, {});
}

void ConferenceCallTransport::sendSessionJson(const QJsonObject &json)
{
    QJsonObject request = json;
    request.insert(QStringLiteral("session_id"), kSessionPlaceholder);
    const GatewayJson::Numbers numbers {{kSessionPlaceholder, m_gatewaySessionId}};
    sendText(GatewayJson::render(request, numbers), request, numbers);
}

void ConferenceCallTransport::sendPluginRequest(const QJsonObject &json, qint64 feedId,
                                                qint64 handleId)
{
    QJsonObject request = json;
    request.insert(QStringLiteral("session_id"), kSessionPlaceholder);
    request.insert(QStringLiteral("handle_id"), kHandlePlaceholder);
    GatewayJson::Numbers numbers {
        {kSessionPlaceholder, m_gatewaySessionId},
        {kHandlePlaceholder, handleId != 0 ? handleId : m_publisherHandleId},
        {kRoomPlaceholder, roomNumber()},
    };
    if (feedId != 0)
        numbers.append({kFeedPlaceholder, feedId});
    sendText(GatewayJson::render(request, numbers), request, numbers);
}

void ConferenceCallTransport::createSession()
{
    QJsonObject json;
    m_transactions.insert(prepareJsonRequest(json, QStringLiteral("create")),
                          QStringLiteral("create"));
    sendJson(json);
}

void ConferenceCallTransport::attach()
{
    QJsonObject json {{QStringLiteral("plugin"), kVideoRoomPlugin}};
    m_transactions.insert(prepareJsonRequest(json, QStringLiteral("attach")),
                          QStringLiteral("attach"));
    sendSessionJson(json);
}

void ConferenceCallTransport::joinRoom()
{
    QJsonObject json {{QStringLiteral("body"),
                       QJsonObject {{QStringLiteral("request"), QStringLiteral("join")},
                                    {QStringLiteral("ptype"), QStringLiteral("publisher")},
                                    {QStringLiteral("pin"), m_conference.pin},
                                    {QStringLiteral("room"), kRoomPlaceholder},
                                    {QStringLiteral("display"), m_display}}}};
    m_transactions.insert(prepareJsonRequest(json, QStringLiteral("message")),
                          QStringLiteral("join"));
    sendPluginRequest(json, 0, m_publisherHandleId);
}

void ConferenceCallTransport::sendLocalSdp(const QString &sdp, const QString &type, qint64 handleId,
                                           bool hasVideo)
{
    const bool offer = type == QLatin1String("offer");
    const QString request = offer
        ? (m_configured ? QStringLiteral("configure") : QStringLiteral("publish"))
        : QStringLiteral("start");
    QJsonObject json {{QStringLiteral("jsep"),
                       QJsonObject {{QStringLiteral("sdp"), sdp}, {QStringLiteral("type"), type}}},
                      {QStringLiteral("body"),
                       QJsonObject {{QStringLiteral("request"), request},
                                    {QStringLiteral("audio"), true},
                                    {QStringLiteral("video"), hasVideo}}}};
    const QString transaction = prepareJsonRequest(json, QStringLiteral("message"));
    m_transactions.insert(transaction, offer ? QStringLiteral("publish") : QStringLiteral("start"));
    recordFeed(transaction, handleId);
    sendPluginRequest(json, 0, handleId);
}

void ConferenceCallTransport::sendNewIceCandidate(const QString &candidate, const QString &sdpMid,
                                                  int sdpMLineIndex, qint64 handleId)
{
    QJsonObject json {{QStringLiteral("candidate"),
                       QJsonObject {{QStringLiteral("candidate"), candidate},
                                    {QStringLiteral("sdpMid"), sdpMid},
                                    {QStringLiteral("sdpMLineIndex"), sdpMLineIndex}}}};
    const QString transaction = prepareJsonRequest(json, QStringLiteral("trickle"));
    m_transactions.insert(transaction, QStringLiteral("trickle"));
    recordFeed(transaction, handleId);
    sendPluginRequest(json, 0, handleId);
}

void ConferenceCallTransport::sendKeepAlive()
{
    QJsonObject json;
    // Only its error counts: the gateway forgot the session.
    m_keepAlives.insert(prepareJsonRequest(json, QStringLiteral("keepalive")));
    sendSessionJson(json);
}

void ConferenceCallTransport::subscribeToPublisher(qint64 publisherId)
{
    qCDebug(lcConference) << "subscribeToPublisher" << publisherId;
    QJsonObject json {{QStringLiteral("plugin"), kVideoRoomPlugin}};
    const QString transaction = prepareJsonRequest(json, QStringLiteral("attach"));
    m_transactions.insert(transaction, QStringLiteral("attach_") + QString::number(publisherId));
    m_transactionFeeds.insert(transaction, publisherId);
    sendSessionJson(json);
}

void ConferenceCallTransport::joinAsSubscriber(qint64 feedId, qint64 handleId)
{
    QJsonObject json {{QStringLiteral("body"),
                       QJsonObject {{QStringLiteral("feed"), kFeedPlaceholder},
                                    {QStringLiteral("room"), kRoomPlaceholder},
                                    {QStringLiteral("ptype"), QStringLiteral("subscriber")},
                                    {QStringLiteral("request"), QStringLiteral("join")},
                                    {QStringLiteral("pin"), m_conference.pin}}}};
    const QString transaction = prepareJsonRequest(json, QStringLiteral("message"));
    m_transactions.insert(transaction, QStringLiteral("subscriber"));
    m_transactionFeeds.insert(transaction, feedId);
    sendPluginRequest(json, feedId, handleId);
}

} // namespace vorlane::calls
