/*
 * Turns the four values of a reply into one key for the base handle and has the cache look up the
 * quoted message. The setters store a value, rekey, then signal; between classBegin and
 * componentComplete rekey does nothing, so a document that sets all four causes one keyed lookup
 * rather than four.
 */
#include "models/SharedQuotedMessageInfo.h"

#include "models/InfoCache.h"

#include <QStringList>

SharedQuotedMessageInfo::SharedQuotedMessageInfo(QObject *parent) : SharedInfoHandle(parent) { }

void SharedQuotedMessageInfo::classBegin()
{
    m_complete = false;
    SharedInfoHandle::classBegin();
}

void SharedQuotedMessageInfo::componentComplete()
{
    m_complete = true;
    rekey();
}

void SharedQuotedMessageInfo::rekey()
{
    if (!m_complete)
        return;
    // An id m1 with group g1, sender a and receiver b gives m1|g1|a|b. Without an id the key stays
    // empty whatever the parties are.
    setKey(m_replyMessageId.isEmpty() ? QString()
                                      : QStringList {m_replyMessageId, m_reply.groupUuid,
                                                     m_reply.senderPkHash, m_reply.receiverPkHash}
                                            .join(QLatin1Char('|')));
}

void SharedQuotedMessageInfo::setReplyMessageId(const QString &id)
{
    if (id == m_replyMessageId)
        return;
    m_replyMessageId = id;
    rekey();
    emit replyMessageIdChanged();
}

void SharedQuotedMessageInfo::setGroupUuid(const QString &uuid)
{
    if (uuid == m_reply.groupUuid)
        return;
    m_reply.groupUuid = uuid;
    rekey();
    emit groupUuidChanged();
}

void SharedQuotedMessageInfo::setSenderPkHash(const QString &pkHash)
{
    if (pkHash == m_reply.senderPkHash)
        return;
    m_reply.senderPkHash = pkHash;
    rekey();
    emit senderPkHashChanged();
}

void SharedQuotedMessageInfo::setReceiverPkHash(const QString &pkHash)
{
    if (pkHash == m_reply.receiverPkHash)
        return;
    m_reply.receiverPkHash = pkHash;
    rekey();
    emit receiverPkHashChanged();
}

MessageInfo *SharedQuotedMessageInfo::info() const
{
    return static_cast<MessageInfo *>(object());
}

// The key only tells that something changed; the lookup reads the members, which is why the
// setters store before they rekey.
InfoObject *SharedQuotedMessageInfo::holdFrom(InfoCache &cache, const QString &)
{
    return cache.holdQuote(m_replyMessageId, m_reply);
}
