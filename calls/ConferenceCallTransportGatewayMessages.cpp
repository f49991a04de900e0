// The handling of every message of the media gateway: routing by transaction, the answers to
// each request kind, the room's publisher list, subscriptions and their renegotiation, the
// asynchronous events, and the errors that rebuild the session or the handle.
#include "calls/ConferenceCallTransport.h"

#include "calls/CallEnvironment.h"
#include "calls/CallsLogging.h"
#include "calls/GatewayJson.h"
#include "calls/LogRedaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUuid>

#include <utility>

namespace vorlane::calls {

namespace {

constexpr int kNoSuchSession = 458;
constexpr int kNoSuchHandle = 459;

QJsonObject pluginData(const QJsonObject &message)
{
    return message.value(QLatin1String("plugindata"))
        .toObject()
        .value(QLatin1String("data"))
        .toObject();
}

QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

QString jsepSdp(const QJsonObject &message)
{
    return message.value(QLatin1String("jsep")).toObject().value(QLatin1String("sdp")).toString();
}

} // namespace

void ConferenceCallTransport::onWsTextMessageReceived(QString m)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCCritical(lcConference) << "onWsTextMessageReceived"
                                 << "Failed to parse JSON response" << error.errorString();
        return;
    }
    const QJsonObject message = document.object();
    qCDebug(lcConference).noquote()
        << "onWsTextMessageReceived"
        << QJsonDocument(LogRedaction::redacted(message)).toJson(QJsonDocument::Compact);
    const QString transaction = text(message, "transaction");
    // First, whatever the transaction: a "joined" event's list is known before the join.
    if (pluginData(message).contains(QLatin1String("publishers")))
        processPublishers(message);
    if (transaction.isEmpty()) {
        handleAsyncEvent(m, message);
    } else if (m_transactions.contains(transaction)) {
        qCDebug(lcConference) << "onWsTextMessageReceived"
                              << "Transaction" << transaction
                              << "Method:" << m_transactions.value(transaction);
        handleAnswer(m, message, transaction);
    } else if (m_keepAlives.remove(transaction) && handleSessionLoss(message, transaction)) {
        qCDebug(lcConference) << "onWsTextMessageReceived"
                              << "The keepalive found the session lost";
    } else {
        qCCritical(lcConference) << "onWsTextMessageReceived"
                                 << "No transaction" << transaction;
    }
}

bool ConferenceCallTransport::handleSessionLoss(const QJsonObject &object,
                                                const QString &transaction)
{
    if (text(object, "janus") != QLatin1String("error"))
        return false;
    const int code
        = object.value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt();
    if (code != kNoSuchSession && code != kNoSuchHandle)
        return false;
    const qint64 feed = m_transactionFeeds.value(transaction);
    qCInfo(lcConference) << "handleSessionLoss"
                         << "The gateway lost the"
                         << (code == kNoSuchSession ? "session"
                                 : feed != 0        ? "feed's handle"
                                                    : "handle")
                         << code;
    if (code == kNoSuchHandle && feed != 0) {
        resubscribe(feed);
        return true;
    }
    if (code == kNoSuchSession) {
        // Every handle went with the session: the feeds are subscribed again from the
        // publisher list of the new join, once the new own connection is up. Who is not
        // listed there any more left meanwhile.
        m_gatewaySessionId = 0;
        m_keepAlives.clear();
        for (qint64 id : m_publishers.keys()) {
            if (!m_feedsBeforeLoss.contains(id))
                m_feedsBeforeLoss.append(id);
        }
        forgetFeeds();
        m_transactions.clear();
        m_mediaConnected = false;
    } else {
        // The feeds' handles are still known to the gateway; only the own requests go.
        forgetTransactions(0);
    }
    m_publisherHandleId = 0;
    m_joined = false;
    if (code == kNoSuchSession)
        createSession();
    else
        attach();
    return true;
}

void ConferenceCallTransport::reportFeedsGone()
{
    // The join's publisher list was read before its answer is handled.
    for (qint64 id : std::exchange(m_feedsBeforeLoss, {})) {
        if (!m_publishers.contains(id)) {
            qCDebug(lcConference) << "reportFeedsGone"
                                  << "Left while the session was rebuilt:" << id;
            emit participantLeaved(id);
        }
    }
}

void ConferenceCallTransport::forgetTransactions(qint64 feedId)
{
    for (auto it = m_transactions.begin(); it != m_transactions.end();) {
        if (m_transactionFeeds.value(it.key()) == feedId) {
            m_transactionFeeds.remove(it.key());
            it = m_transactions.erase(it);
        } else {
            ++it;
        }
    }
}

void ConferenceCallTransport::forgetFeeds()
{
    for (const PublisherInfo &feed : std::as_const(m_publishers)) {
        if (!feed.offerSdp.isEmpty())
            webRtcCall()->removeSubscriber(feed.id);
    }
    m_publishers.clear();
    m_transactionFeeds.clear();
}

void ConferenceCallTransport::resubscribe(qint64 feedId)
{
    // Answers still due on the lost handle would rebuild the feed once more.
    forgetTransactions(feedId);
    const auto it = m_publishers.find(feedId);
    if (it == m_publishers.end())
        return;
    qCInfo(lcConference) << "resubscribe"
                         << "Subscribing again to feed" << feedId;
    // The page has a connection for the feed once its offer came.
    if (!std::exchange(it->offerSdp, QString()).isEmpty())
        webRtcCall()->removeSubscriber(feedId);
    it->handleId = 0;
    subscribeToPublisher(feedId);
}

void ConferenceCallTransport::failPublisher(const char *what)
{
    qCCritical(lcConference) << "failPublisher" << what;
    emit unrecoverableError();
    // Without its own publisher the call cannot go on: end it as a hang-up does.
    hangUp();
}

void ConferenceCallTransport::dropFeed(qint64 feedId, const char *what)
{
    qCCritical(lcConference) << "dropFeed" << what << "feed" << feedId;
    if (!m_publishers.contains(feedId))
        return;
    m_publishers.remove(feedId);
    emit participantLeaved(feedId);
    webRtcCall()->removeSubscriber(feedId);
}

void ConferenceCallTransport::handleAnswer(const QString &message, const QJsonObject &object,
                                           const QString &transaction)
{
    if (handleSessionLoss(object, transaction))
        return;
    const QString kind = m_transactions.value(transaction);
    const QString janus = text(object, "janus");
    const bool success = janus == QLatin1String("success");
    const bool ack = janus == QLatin1String("ack");
    const bool event = janus == QLatin1String("event");

    if (kind == QLatin1String("create")) {
        m_transactions.remove(transaction);
        if (!success)
            return failPublisher("Failed to create session, aborting");
        m_gatewaySessionId = GatewayJson::scanNumber(message, QStringLiteral("id"));
        if (m_gatewaySessionId == 0)
            return failPublisher("Failed to get session ID, aborting");
        qCDebug(lcConference) << "handleAnswer"
                              << "Session ID:" << m_gatewaySessionId;
        m_keepAliveTimer->start();
        attach();
    } else if (kind == QLatin1String("attach")) {
        m_transactions.remove(transaction);
        if (!success)
            return failPublisher("Failed to attach plugin, aborting");
        m_publisherHandleId = GatewayJson::scanNumber(message, QStringLiteral("id"));
        if (m_publisherHandleId == 0)
            return failPublisher("Failed to get plugin ID, aborting");
        qCDebug(lcConference) << "handleAnswer"
                              << "Plugin ID:" << m_publisherHandleId;
        joinRoom();
    } else if (kind == QLatin1String("join") || kind == QLatin1String("publish")) {
        const bool join = kind == QLatin1String("join");
        if (ack) {
            qCDebug(lcConference) << "handleAnswer"
                                  << "Received ACK for transaction" << transaction;
            return;
        }
        m_transactions.remove(transaction);
        if (!event) {
            qWarning() << "handleAnswer"
                       << (join ? "Unknown result for join transaction"
                                : "Unknown result for publish transaction")
                       << transaction;
            return failPublisher(join ? "The gateway refused the join"
                                      : "The gateway refused the publish");
        }
        const QJsonObject data = pluginData(object);
        if (join) {
            if (text(data, "videoroom") != QLatin1String("joined"))
                return failPublisher("Failed to join room, aborting");
            qCDebug(lcConference) << "handleAnswer"
                                  << "Joined room" << data.value(QLatin1String("room"));
            m_ownFeedId = GatewayJson::integerMember(data, QStringLiteral("id"));
            m_joined = true;
            reportFeedsGone();
            startWebRtc();
        } else {
            if (text(data, "configured") != QLatin1String("ok"))
                return failPublisher("Failed to publish, aborting");
            setRemoteSdp(jsepSdp(object));
            m_configured = true;
        }
    } else if (kind == QLatin1String("subscriber")) {
        if (ack) {
            qCDebug(lcConference) << "handleAnswer"
                                  << "Received ACK for transaction" << transaction;
            return;
        }
        m_transactions.remove(transaction);
        const qint64 feed = m_transactionFeeds.take(transaction);
        if (event)
            handleSubscriberEvent(message, object, feed);
        else
            dropFeed(feed, "The gateway refused the subscription");
    } else if (kind.startsWith(QLatin1String("attach_"))) {
        m_transactions.remove(transaction);
        m_transactionFeeds.remove(transaction);
        const qint64 feed = kind.mid(7).toLongLong(nullptr, 10);
        if (!success)
            return dropFeed(feed, "Failed to attach plugin, aborting");
        const qint64 handle = GatewayJson::scanNumber(message, QStringLiteral("id"));
        if (handle == 0)
            return dropFeed(feed, "Failed to get plugin ID, aborting");
        qCDebug(lcConference) << "handleAnswer"
                              << "Subscribing to publisher" << feed << "with" << handle;
        publisher(feed).handleId = handle;
        joinAsSubscriber(feed, handle);
    } else {
        // "trickle" and "start": their acknowledgement ends them.
        m_transactions.remove(transaction);
        m_transactionFeeds.remove(transaction);
    }
}

void ConferenceCallTransport::handleSubscriberEvent(const QString &message,
                                                    const QJsonObject &object,
                                                    qint64 feedOfTransaction)
{
    const QJsonObject data = pluginData(object);
    const QString videoroom = text(data, "videoroom");
    const qint64 sender = GatewayJson::scanNumber(message, QStringLiteral("sender"));
    const PublisherInfo *bySender = nullptr;
    for (const PublisherInfo &entry : std::as_const(m_publishers)) {
        if (sender != 0 && entry.handleId == sender) {
            bySender = &entry;
            break;
        }
    }
    const qint64 senderFeed = bySender ? bySender->id : 0;
    const qint64 knownFeed = feedOfTransaction != 0 ? feedOfTransaction : senderFeed;

    // An error event (such as 428, no such feed) carries no description: it ends that feed.
    if (data.contains(QLatin1String("error_code"))
        || (videoroom != QLatin1String("attached") && videoroom != QLatin1String("event")
            && videoroom != QLatin1String("updated")))
        return dropFeed(knownFeed, "Failed to subscribe, aborting");

    const QString sdp = jsepSdp(object);
    if (videoroom == QLatin1String("attached")) {
        const qint64 feed = GatewayJson::scanNumber(message, QStringLiteral("id"));
        if (feed == 0)
            return dropFeed(knownFeed, "Failed to get feed ID, aborting");
        if (sdp.isEmpty())
            return dropFeed(feed, "The gateway sent no offer for the feed");
        qCDebug(lcConference) << "handleSubscriberEvent"
                              << "Attach of a new publisher, connect signals & initialize webRTC";
        publisher(feed).offerSdp = sdp;
        webRtcCall()->initializeSubscribeWebRtc(feed, false);
        return;
    }
    if (sender == 0) {
        qCCritical(lcConference) << "handleSubscriberEvent"
                                 << "Failed to get handle ID, aborting";
        return;
    }
    if (!bySender) {
        qCCritical(lcConference) << "handleSubscriberEvent"
                                 << "Failed to get feed ID, aborting";
        return;
    }
    if (sdp.isEmpty()) {
        qCDebug(lcConference) << "handleSubscriberEvent"
                              << "An event without a description for feed" << senderFeed;
        return;
    }
    qCDebug(lcConference) << "handleSubscriberEvent"
                          << "Renegotiation with existing publisher, simply set remote SDP";
    webRtcCall()->setSubscribeRemoteDescription(QString::number(senderFeed), sdp);
}

void ConferenceCallTransport::processPublishers(const QJsonObject &message)
{
    const QJsonObject data = pluginData(message);
    const QJsonArray list = data.value(QLatin1String("publishers")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject element = value.toObject();
        const qint64 id = GatewayJson::integerMember(element, QStringLiteral("id"));
        const QString display = text(element, "display");
        qCDebug(lcConference) << "processPublishers"
                              << "Added publisher" << id << display;
        if (m_publishers.contains(id))
            continue;
        m_publishers.insert(id, PublisherInfo {id, display, 0, false, {}});
        emit participantJoined(id, display);
        if (m_publishers.size() == 1) {
            emit callStarted();
            const qint64 dataId = GatewayJson::integerMember(data, QStringLiteral("id"));
            emit participantJoined(dataId != 0 ? dataId : m_ownFeedId,
                                   QString::fromLatin1(m_environment->selfPkHash(true)));
        }
        if (m_mediaConnected) {
            m_publishers[id].subscribed = true;
            subscribeToPublisher(id);
        }
    }
}

void ConferenceCallTransport::handleAsyncEvent(const QString &message, const QJsonObject &object)
{
    if (text(object, "janus") != QLatin1String("event"))
        return;
    const QJsonObject data = pluginData(object);
    if (data.contains(QLatin1String("unpublished"))) {
        const qint64 id = GatewayJson::integerMember(data, QStringLiteral("unpublished"));
        if (id == 0) {
            qCCritical(lcConference) << "handleAsyncEvent"
                                     << "Failed to get unpublished ID, aborting";
            return;
        }
        qCDebug(lcConference) << "handleAsyncEvent"
                              << "Unpublished:" << id;
        if (m_publishers.remove(id) > 0) {
            emit participantLeaved(id);
            webRtcCall()->removeSubscriber(id);
            qCDebug(lcConference) << "handleAsyncEvent"
                                  << "Removed feed:" << id;
        }
        return;
    }
    if (object.contains(QLatin1String("jsep"))) {
        qCDebug(lcConference) << "handleAsyncEvent"
                              << "Remote SDP, probably renegotiation needed";
        const QString transaction = QUuid::createUuid().toString();
        m_transactions.insert(transaction, QStringLiteral("subscriber"));
        handleAnswer(message, object, transaction);
        return;
    }
    const QString videoroom = text(data, "videoroom");
    if (videoroom == QLatin1String("talking") || videoroom == QLatin1String("stopped-talking")) {
        const qint64 id = GatewayJson::integerMember(data, QStringLiteral("id"));
        if (m_publishers.contains(id))
            emit participantSpeakingChanged(id, videoroom == QLatin1String("talking"));
    }
}

} // namespace vorlane::calls
