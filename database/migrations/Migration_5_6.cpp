/*
 * Copies attachment file names into the messages. SQL changes come first; then, in one writable
 * transaction, the messages are loaded, the table is emptied, the names are filled in memory and
 * the messages are stored again.
 */
#include "database/migrations/Migration_5_6.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"

using dwel::persistor::QProtobufPersistObject;

Migration_5_6::Migration_5_6(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_5_6::execute()
{
    qDebug() << "Executing migration to version" << 6;
    if (!MigrationSupport::execEach(
            m_databasePath,
            {"DROP TABLE messages_fts", "ALTER TABLE messages ADD COLUMN attachmentFileName TEXT"}))
        return false;

    DatabaseManager db(m_databasePath);
    const auto transaction = db.beginWritableTransaction();
    const auto messages = db.wmessages()->load({}, {}, -1, -1);
    // The load must come first, since the records in messages are what gets stored again.
    db.wmessages()->removeAll();
    for (const auto &message : MigrationSupport::records<Proto::Message>(messages)) {
        // An id of 0 means no attachment, so no lookup is made.
        if (message->attachmentId() == 0)
            continue;
        const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(
            db.attachments()->loadById(message->attachmentId()));
        if (attachment)
            message->setAttachmentFileName(attachment->fileName());
    }
    db.wmessages()->persist(messages, -1);
    db.endWritableTransaction(transaction, true);
    return true;
}
