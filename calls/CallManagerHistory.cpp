/*
 * Keeps the stored record of each call, found by its session id, from start to removal.
 * saveCallStartedInfoIfNotExists creates it; the persist methods load it, add a time from now()
 * and store it back; persistCallEndTime closes it, works out the duration and passes it to
 * m_history for the chat message. Without a database nothing is stored, and without m_history only
 * the messages are left out.
 */
#include "calls/CallManager.h"

#include "calls/CallEnvironment.h"
#include "calls/CallHistoryEnvironment.h"
#include "calls/CallsLogging.h"
#include "calls/LogRedaction.h"
#include "database/DatabaseManager.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/call.qpb.h"
#include "proto/chat.qpb.h"

#include <QDateTime>

namespace vorlane {

using calls::lcCallManager;
using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace {

// A stored call record and the object that persists it.
struct StoredCall
{
    // Both are needed: setters change the message, while persist takes the object. Test the struct
    // before using ->, which does not check for a null call.
    dwel::persistor::PersistableObjectPtr object;
    QSharedPointer<Proto::Call> call;

    explicit operator bool() const { return !call.isNull(); }
    Proto::Call *operator->() const { return call.data(); }
};

StoredCall storedCall(DatabaseManager *db, const QString &sessionId)
{
    if (sessionId.isEmpty())
        return {};
    StoredCall stored;
    stored.object = db->wcalls()->loadByUnique(QStringLiteral("sessionId"), sessionId);
    stored.call = QProtobufPersistObject::cast<Proto::Call>(stored.object);
    return stored;
}

} // namespace

// One clock serves all call times, so that start, answer and end can be subtracted from one
// another.
qint64 CallManager::now()
{
    return m_environment ? m_environment->currentMSecs() : QDateTime::currentMSecsSinceEpoch();
}

qint64 CallManager::nextCallId(qint64 now)
{
    // The id is also the call message's: the messenger's allocator keeps it clear of the
    // message ids, and the table is asked as well, for records of an earlier run.
    qint64 id = m_history ? m_history->nextCallId(now) : now;
    // Ids stay above the last one given, even for two calls in the same millisecond. Without
    // m_history, a time of 1000 and a last id of 1000 give 1001; if the table already holds 1001,
    // the loop moves on to 1002.
    id = qMax(id, m_lastCallId + 1);
    while (m_db->wcalls()->loadById(QString::number(id)))
        id = m_history ? m_history->nextCallId(id + 1) : id + 1;
    m_lastCallId = id;
    return id;
}

bool CallManager::saveCallStartedInfoIfNotExists(const QString &sessionId, const QString &peer,
                                                 bool outgoing, bool isGroup)
{
    qCDebug(lcCallManager) << "saveCallStartedInfoIfNotExists"
                           << calls::LogRedaction::tag(sessionId) << peer
                           << (outgoing ? "true" : "false");
    // False means that nothing was written, and an existing record is left as it was.
    // onIncomingPush relies on this to drop a push repeated for the same session.
    if (!m_db || sessionId.isEmpty() || storedCall(m_db, sessionId))
        return false;
    Proto::Call call;
    const qint64 started = now();
    if (isGroup)
        call.setGroupUuid(peer);
    else
        call.setContactPkHash(peer);
    call.setStartedAt(started);
    call.setCallId(nextCallId(started));
    call.setSessionId(sessionId);
    call.setIncoming(!outgoing);
    // The name is a copy, so a renamed chat would leave it stale; onChatsUpdated brings it up to
    // date. Without a chat it stays unset.
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(m_db->wchats()->loadByUnique(
        isGroup ? QStringLiteral("groupUuid") : QStringLiteral("contactPkHash"), peer));
    if (chat)
        call.setChatName(chat->name());
    return m_db->wcalls()->persist({QProtobufPersistObject::create(call)}, -1);
}

void CallManager::persistCallAnswerTime(const QString &sessionId)
{
    if (!m_db)
        return;
    const auto call = storedCall(m_db, sessionId);
    if (!call)
        return;
    // The first answer time stands: a later one would shorten the duration that persistCallEndTime
    // derives from it.
    if (call->voiceStartedAt() == 0)
        call->setVoiceStartedAt(now());
    m_db->wcalls()->persist({call.object}, -1);
}

void CallManager::persistCallConnectedTime(const QString &sessionId)
{
    if (!m_db)
        return;
    const auto call = storedCall(m_db, sessionId);
    if (!call)
        return;
    // Unlike the answer time, this is overwritten on a repeated call.
    call->setConnectedTime(now());
    m_db->wcalls()->persist({call.object}, -1);
}

void CallManager::persistCallEndTime(const QString &sessionId)
{
    if (!m_db)
        return;
    const auto call = storedCall(m_db, sessionId);
    // The first end wins. Several paths can report the end of one call, and this check keeps the
    // duration fixed and the call message from being sent twice.
    if (!call || call->endTime() >= 1)
        return;
    call->setEndTime(now());
    // A group call counts from its start, a direct call from its answer, an unanswered one as 0.
    // Started at 1000, answered at 4000 and ended at 10000, a direct call lasts 6000 and a group
    // call 9000.
    if (!call->groupUuid().isEmpty())
        call->setDuration(call->endTime() - call->startedAt());
    else if (call->voiceStartedAt() >= 1)
        call->setDuration(call->endTime() - call->voiceStartedAt());
    else
        call->setDuration(0);
    m_db->wcalls()->persist({call.object}, -1);
    if (m_history)
        m_history->sendCallMessage(*call.call);
}

qint64 CallManager::callDuration(const QString &sessionId) const
{
    const auto call = m_db ? storedCall(m_db, sessionId) : StoredCall();
    // -1 stands for a call that is unknown or still running, which differs from 0, the duration of
    // an ended call nobody answered.
    return call && call->endTime() >= 1 ? call->duration() : -1;
}

void CallManager::removeCalls(const QVariantList &callIds)
{
    if (!m_db)
        return;
    for (const QVariant &id : callIds) {
        m_db->wcalls()->removeById(id.toString());
        // Record and message share one id, so the same value removes both.
        if (m_history)
            m_history->removeCallMessage(id.toString());
    }
}

bool CallManager::removeCallsWithPeer(const QString &peer)
{
    qCDebug(lcCallManager) << "removeCallsWithPeer" << peer;
    // A record has only one of its two peer fields set, so an empty peer could match the unset
    // field of unrelated calls.
    if (peer.isEmpty() || !m_db)
        return false;
    // The peer may be a contact or a group, so both fields are searched. The conditions are named
    // variables because unionAll takes their addresses.
    const auto byContact
        = ConditionUtil::make(QStringLiteral("contactPkHash"), peer, ConditionUtil::Equal);
    const auto byGroup
        = ConditionUtil::make(QStringLiteral("groupUuid"), peer, ConditionUtil::Equal);
    return m_db->wcalls()->remove(
        ConditionUtil::unionAll({&byContact, &byGroup}, ConditionUtil::Or));
}

void CallManager::onChatsUpdated(const dwel::persistor::Persistor::ObjectPtrVector &objects,
                                 int context)
{
    Q_UNUSED(context)
    if (!m_db)
        return;
    for (const auto &object : objects) {
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(object);
        if (!chat)
            continue;
        // Group chats carry the group uuid in both key fields.
        const auto condition = chat->groupUuid().isEmpty()
            ? ConditionUtil::make(QStringLiteral("contactPkHash"), chat->contactPkHash(),
                                  ConditionUtil::Equal)
            : ConditionUtil::make(QStringLiteral("groupUuid"), chat->groupUuid(),
                                  ConditionUtil::Equal);
        auto calls = m_db->wcalls()->load(condition);
        bool changed = false;
        for (const auto &record : calls) {
            const auto call = QProtobufPersistObject::cast<Proto::Call>(record);
            // Only a differing name counts as a change, so chat updates that don't rename anything
            // cause no write. One difference stores the whole loaded set again.
            if (call && call->chatName() != chat->name()) {
                call->setChatName(chat->name());
                changed = true;
            }
        }
        if (changed)
            m_db->wcalls()->persist(calls, -1);
    }
}

} // namespace vorlane
