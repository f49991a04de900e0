/*
 * Reads the stored status of one message at construction, then lets the table's inserted and
 * updated signals feed follow(), which drops repeats and converts the text to the enum only when
 * it reports.
 */
#include "messenger/messages/MessageStatusWatcher.h"

#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/message.qpb.h"

namespace vorlane {

using dwel::persistor::Persistor;
using dwel::persistor::QProtobufPersistObject;

MessageStatusWatcher::MessageStatusWatcher(DatabaseManager *db, qint64 messageId, QObject *parent)
    : QObject(parent), m_messageId(messageId)
{
    const auto stored
        = QProtobufPersistObject::cast<Proto::Message>(db->wmessages()->loadById(messageId));
    // A message that is not stored yet leaves the text empty, so its later insertion counts as a
    // change.
    if (stored)
        m_status = stored->status();
    const auto onRecords = [this](const Persistor::ObjectPtrVector &records) {
        for (const auto &record : records) {
            const auto message = QProtobufPersistObject::cast<Proto::Message>(record);
            if (message && message->messageId() == m_messageId)
                follow(message->status());
        }
    };
    connect(db->messages().data(), &Persistor::inserted, this, onRecords);
    connect(db->messages().data(), &Persistor::updated, this, onRecords);
}

void MessageStatusWatcher::follow(const QString &status)
{
    if (status == m_status)
        return;
    // Stored before the emit, so a slot that calls status() already reads the new value.
    m_status = status;
    emit statusChanged(MessageManager::stringToStatus(status));
}

} // namespace vorlane
