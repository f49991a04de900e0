/*
 * Forwards the chat manager's questions about key hashes, and its read marks, to the message
 * manager, which it does not own.
 */
#include "messenger/ChatEnvironmentLink.h"

#include "messenger/messages/MessageManager.h"
#include "messenger/messages/OwnKeyHashes.h"

namespace vorlane {

ChatEnvironmentLink::ChatEnvironmentLink(MessageManager *messages, QObject *parent)
    : QObject(parent), m_messages(messages)
{ }

bool ChatEnvironmentLink::isMyPkHash(const QString &pkHash) const
{
    return m_messages->keyHashes().isMyPkHash(pkHash);
}

QString ChatEnvironmentLink::myPkHash(bool urlEncoded) const
{
    return m_messages->keyHashes().myPkHash(urlEncoded);
}

QString ChatEnvironmentLink::selfPkHash(bool urlEncoded) const
{
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(m_messages->keyHashes().selfPkHash(urlEncoded));
}

void ChatEnvironmentLink::markMessageRead(qint64 messageId)
{
    // The status update takes the id as decimal text: 42 becomes "42".
    m_messages->updateMessageStatus(QString::number(messageId), MessageManager::MessageStatusRead);
}

} // namespace vorlane
