/*
 * Holds the parts of an outgoing message and stores each new value before its signal goes out, so
 * a receiver that reads the property back sees the new one.
 */
#include "messenger/messages/MessageContent.h"

namespace vorlane {

MessageContent::MessageContent(QObject *parent) : QObject(parent) { }

bool MessageContent::hasContent() const
{
    // A reply id alone does not count as content.
    return !m_text.isEmpty() || !m_attachments.isEmpty() || !m_forwardMessageObjects.isEmpty();
}

void MessageContent::setText(const QString &text)
{
    // A null and an empty QString compare equal, so clearing a text never set emits nothing.
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged(m_text);
}

void MessageContent::setReplyMessageId(const QString &replyMessageId)
{
    if (replyMessageId == m_replyMessageId)
        return;
    m_replyMessageId = replyMessageId;
    emit replyMessageIdChanged(m_replyMessageId);
}

void MessageContent::setAttachments(const QList<AttachmentPreview> &attachments)
{
    // AttachmentPreview declares no equality, so the lists are not compared.
    m_attachments = attachments;
    emit attachmentsChanged(m_attachments);
}

void MessageContent::setForwardMessageObjects(
    const QList<dwel::persistor::PersistableObjectPtr> &objects)
{
    // QSharedPointer compares by the pointer it holds: the same records in the same order.
    if (objects == m_forwardMessageObjects)
        return;
    m_forwardMessageObjects = objects;
    emit forwardMessageObjectsChanged(m_forwardMessageObjects);
}

} // namespace vorlane
