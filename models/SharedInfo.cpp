/*
 * Moves each handle's hold on a cached Info object along with its key. The base class pairs every
 * hold with a release and reports a changed object; subclasses choose the cache call through
 * holdFrom. A quote's key is made of four properties, so its handle waits for componentComplete
 * before it sets one.
 */
#include "models/SharedInfo.h"

#include "models/InfoCache.h"

#include <QQmlEngine>

SharedInfoHandle::SharedInfoHandle(QObject *parent) : QObject(parent) { }

SharedInfoHandle::~SharedInfoHandle()
{
    release();
}

void SharedInfoHandle::setCache(InfoCache *cache)
{
    // A null cache is ignored and the present one stays.
    if (!cache || cache == m_cache)
        return;
    // The old object must go back to the cache it came from, so this precedes the switch.
    release();
    m_cache = cache;
    hold();
}

void SharedInfoHandle::classBegin()
{
    setCache(InfoCache::of(qmlEngine(this)));
}

bool SharedInfoHandle::setKey(const QString &key)
{
    if (key == m_key)
        return false;
    // Without a cache the key is only remembered; setCache takes the hold later.
    m_key = key;
    if (m_cache) {
        release();
        hold();
    }
    return true;
}

void SharedInfoHandle::hold()
{
    InfoObject *held = m_cache ? holdFrom(*m_cache, m_key) : nullptr;
    // The new object is stored before objectChanged runs, so that readers of info get it.
    const bool changed = held != m_object;
    m_object = held;
    if (changed)
        objectChanged();
}

void SharedInfoHandle::release()
{
    // m_object is left set, because hold compares the next object with it. Apart from the
    // destructor, a release must be followed by hold, or the same object would be given back
    // twice. A cache that was destroyed first reads as null and is skipped.
    if (m_cache && m_object)
        m_cache->release(m_object);
}

SharedUserInfo::SharedUserInfo(QObject *parent) : SharedInfoHandle(parent) { }

void SharedUserInfo::setPkHash(const QString &pkHash)
{
    if (setKey(pkHash))
        emit pkHashChanged();
}

UserInfo *SharedUserInfo::info() const
{
    // The cast relies on holdFrom handing out nothing but what holdUser returns.
    return static_cast<UserInfo *>(object());
}

InfoObject *SharedUserInfo::holdFrom(InfoCache &cache, const QString &key)
{
    return cache.holdUser(key);
}

SharedGroupInfo::SharedGroupInfo(QObject *parent) : SharedInfoHandle(parent) { }

void SharedGroupInfo::setUuid(const QString &uuid)
{
    if (setKey(uuid))
        emit uuidChanged();
}

GroupInfo *SharedGroupInfo::info() const
{
    return static_cast<GroupInfo *>(object());
}

InfoObject *SharedGroupInfo::holdFrom(InfoCache &cache, const QString &key)
{
    return cache.holdGroup(key);
}

SharedQuotedMessageInfo::SharedQuotedMessageInfo(QObject *parent) : SharedInfoHandle(parent) { }

void SharedQuotedMessageInfo::classBegin()
{
    // Set before the base call, so that values assigned by the document do not each cause a
    // lookup.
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
    // The joined text only serves to notice a change: id 42 from A to B without a group gives
    // "42||A|B". Without an id the key is empty, and a change of the parties alone moves nothing.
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
    // Runs after the member is set, since holdFrom reads the members, and before the signal, so
    // that handlers already see the matching info.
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

InfoObject *SharedQuotedMessageInfo::holdFrom(InfoCache &cache, const QString &)
{
    return cache.holdQuote(m_replyMessageId, m_reply);
}
