// The attachments that go with messages a peer or the account's other devices removed.
#include "messenger/parsing/MessageParser.h"

#include "database/DatabaseManager.h"
#include "persistor/ConditionUtil.h"
#include "persistor/PersistorDatabase.h"
#include "persistor/QProtobufPersistObject.h"

#include <QPointer>
#include <QSet>
#include <algorithm>

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

QList<Proto::Attachment>
MessageParser::attachmentsOnlyUsedBy(const QList<QSharedPointer<Proto::Message>> &messages) const
{
    QSet<qint64> removed;
    QList<qint64> attachmentIds;
    for (const auto &message : messages) {
        removed.insert(message->messageId());
        if (message->attachmentId() != 0 && !attachmentIds.contains(message->attachmentId()))
            attachmentIds.append(message->attachmentId());
    }
    QList<Proto::Attachment> owned;
    for (const qint64 attachmentId : std::as_const(attachmentIds)) {
        const QList<QVariant> users = m_database->wmessages()->loadField(
            QStringLiteral("messageId"),
            ConditionUtil::make(QStringLiteral("attachmentId"), attachmentId,
                                ConditionUtil::Equal));
        // A forwarded copy that stays shares the record and its files.
        const bool shared = std::any_of(users.cbegin(), users.cend(), [&](const QVariant &id) {
            return !removed.contains(id.toLongLong());
        });
        if (shared)
            continue;
        const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(
            m_database->wattachments()->loadById(attachmentId));
        if (attachment)
            owned.append(*attachment);
    }
    return owned;
}

bool MessageParser::removeAttachmentRows(const QList<Proto::Attachment> &attachments)
{
    for (const Proto::Attachment &attachment : attachments) {
        if (!m_database->wattachments()->remove(ConditionUtil::make(
                QStringLiteral("attachmentId"), attachment.attachmentId(), ConditionUtil::Equal)))
            return false;
    }
    return true;
}

void MessageParser::announceRemovedAttachments(const QList<Proto::Attachment> &attachments)
{
    if (attachments.isEmpty())
        return;
    QPointer<MessageParser> self(this);
    const auto announce = [self, attachments] {
        if (self)
            emit self->attachmentsRemoved(attachments);
    };
    // The files go once the removal is committed: a transaction that is rolled back keeps its
    // rows, and they must still find their files.
    const auto database = m_database->writableDatabase();
    if (!database || database->suppressChanges())
        announce();
    else
        database->emitChange(announce);
}

} // namespace vorlane
