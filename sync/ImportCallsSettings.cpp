// Import stages of the optional tables: the call history (tied to the imported call messages)
// and the friend-request text of the settings.
#include "sync/MainDeviceImport.h"

#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/call.qpb.h"
#include "proto/message.qpb.h"
#include "sync/SourceRows.h"
#include "sync/SyncLogging.h"

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

// Looks for the Calls table first, since a source without one is a success with nothing to do,
// then builds a call from each row and the message it belongs to. The messages must be in the
// account database before this runs. The calls are persisted together after a complete read.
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
        // A failed listing stops the stage here rather than passing for a source with no Calls
        // table.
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
    while (rows.next()) {
        const qint64 messageId = rows.integer(QStringLiteral("message_id"));
        const auto message = QProtobufPersistObject::cast<Proto::Message>(held([&] {
            return m_context.db->wmessages()->loadByUnique(QStringLiteral("remoteMessageId"),
                                                           messageId);
        }));
        // The group, the direction and the other party come from the message alone, so a row whose
        // message isn't stored is left out.
        if (!message)
            continue;
        const qint64 start = rows.integer(QStringLiteral("start_time"));
        const qint64 end = rows.integer(QStringLiteral("end_time"));
        const ObjectPtr object = QProtobufPersistObject::create<Proto::Call>();
        const auto call = QProtobufPersistObject::cast<Proto::Call>(object);
        call->setSessionId(rows.text(QStringLiteral("call_session_id")));
        call->setGroupUuid(message->groupUuid());
        // The other party is the sender of an incoming call and the receiver of an outgoing one.
        call->setContactPkHash(message->incoming() ? message->senderPkHash()
                                                   : message->receiverPkHash());
        call->setStartedAt(start);
        // A call from 1000 to 61000 gets voice start 1000 and duration 60000; one that also ends
        // at 1000 gets 0 for both.
        call->setVoiceStartedAt(start < end ? start : 0);
        call->setCallId(messageId);
        call->setDuration(end - start);
        call->setConnectedTime(0);
        call->setEndTime(end);
        call->setIncoming(message->incoming());
        calls.append(object);
    }
    if (!rows.ok())
        return false;
    return persist(m_context.db->wcalls(), calls);
}

// Puts the text into m_outcome only; DatabaseImport writes it to the account once the run has
// succeeded. A failed read is just logged and doesn't stop the import. If several rows match, the
// last one wins.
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
