// Import stages of the optional tables: the call history (tied to the imported call messages,
// one call each) and the friend-request text of the settings.
#include "sync/MainDeviceImport.h"

#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/call.qpb.h"
#include "proto/message.qpb.h"
#include "sync/SourceRows.h"
#include "sync/SyncLogging.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

// The calls (newest first) of distinct call messages and session ids. Of the rows of one call
// message the oldest stays, as it would when they were written in turn. A call without a session
// id, or with one a newer call holds, gets one of its own, which no server gives out: the
// session id is the calls' unique key.
dwel::persistor::PersistableObjectPtrVector
distinctCalls(const dwel::persistor::PersistableObjectPtrVector &calls)
{
    dwel::persistor::PersistableObjectPtrVector kept;
    QSet<qint64> messages;
    for (auto it = calls.crbegin(); it != calls.crend(); ++it) {
        const qsizetype known = messages.size();
        messages.insert(QProtobufPersistObject::cast<Proto::Call>(*it)->callId());
        if (messages.size() != known)
            kept.append(*it);
    }
    std::reverse(kept.begin(), kept.end());
    if (kept.size() < calls.size())
        qCInfo(lcSync) << "importDatabase"
                       << "rows of a call message another row has, left for its oldest row:"
                       << calls.size() - kept.size();
    QSet<QString> sessions;
    int given = 0;
    for (const auto &object : std::as_const(kept)) {
        const auto call = QProtobufPersistObject::cast<Proto::Call>(object);
        const qsizetype known = sessions.size();
        sessions.insert(call->sessionId());
        if (!call->sessionId().isEmpty() && sessions.size() != known)
            continue;
        call->setSessionId(QUuid::createUuid().toString(QUuid::WithoutBraces));
        sessions.insert(call->sessionId());
        ++given;
    }
    if (given > 0)
        qCInfo(lcSync) << "importDatabase"
                       << "calls given a session id of their own:" << given;
    return kept;
}

} // namespace

bool MainDeviceImport::importCalls()
{
    qCDebug(lcSync) << "processCallsTable";
    bool present = false;
    {
        SourceRows tables(m_source,
                          QStringLiteral("SELECT name FROM sqlite_schema WHERE type='table';"),
                          {QStringLiteral("name")});
        while (tables.next())
            present = present || tables.text(QStringLiteral("name")) == QLatin1String("Calls");
        if (!tables.ok())
            return false;
    }
    if (!present) {
        qCDebug(lcSync) << "processCallsTable"
                        << "Db has no Calls table";
        return true;
    }
    SourceRows rows(m_source, QStringLiteral("SELECT %1 FROM Calls ORDER BY end_time DESC;"),
                    {QStringLiteral("message_id"), QStringLiteral("call_session_id"),
                     QStringLiteral("start_time"), QStringLiteral("end_time")});
    ObjectPtrVector calls;
    int unreadable = 0;
    while (rows.next()) {
        qint64 messageId = 0;
        qint64 start = 0;
        qint64 end = 0;
        if (!rows.readInteger(QStringLiteral("message_id"), &messageId, false)
            || !rows.readInteger(QStringLiteral("start_time"), &start, false)
            || !rows.readInteger(QStringLiteral("end_time"), &end, false)) {
            ++unreadable;
            continue;
        }
        const auto message = QProtobufPersistObject::cast<Proto::Message>(held([&] {
            return m_context.db->wmessages()->loadByUnique(QStringLiteral("remoteMessageId"),
                                                           messageId);
        }));
        if (!message)
            continue;
        const ObjectPtr object = QProtobufPersistObject::create<Proto::Call>();
        const auto call = QProtobufPersistObject::cast<Proto::Call>(object);
        call->setSessionId(rows.text(QStringLiteral("call_session_id")));
        call->setGroupUuid(message->groupUuid());
        call->setContactPkHash(message->incoming() ? message->senderPkHash()
                                                   : message->receiverPkHash());
        call->setStartedAt(start);
        call->setVoiceStartedAt(start < end ? start : 0);
        // The record and its message share the message's local id.
        call->setCallId(message->messageId());
        call->setDuration(end - start);
        call->setConnectedTime(0);
        call->setEndTime(end);
        call->setIncoming(message->incoming());
        calls.append(object);
    }
    if (!rows.ok())
        return false;
    leaveOutUnreadable("Calls", unreadable);
    return persist(m_context.db->wcalls(), distinctCalls(calls));
}

void MainDeviceImport::importSettings()
{
    qCDebug(lcSync) << "processSettingsTable";
    SourceRows rows(m_source, QStringLiteral("SELECT key, value FROM Settings;"),
                    {QStringLiteral("key"), QStringLiteral("value")});
    while (rows.next()) {
        if (rows.text(QStringLiteral("key")) != QLatin1String("userRequestText"))
            continue;
        m_outcome.hasFriendRequestTemplate = true;
        m_outcome.friendRequestTemplate = rows.text(QStringLiteral("value"));
    }
    if (!rows.ok())
        qCDebug(lcSync) << "processSettingsTable"
                        << "Database has no Settings table";
}

} // namespace vorlane
