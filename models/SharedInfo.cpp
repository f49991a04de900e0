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
    if (!cache || cache == m_cache)
        return;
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
    const bool changed = held != m_object;
    m_object = held;
    if (changed)
        objectChanged();
}

void SharedInfoHandle::release()
{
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

SharedMessageInfo::SharedMessageInfo(QObject *parent) : SharedInfoHandle(parent) { }

void SharedMessageInfo::setMessageId(const QString &messageId)
{
    if (setKey(messageId))
        emit messageIdChanged();
}

MessageInfo *SharedMessageInfo::info() const
{
    return static_cast<MessageInfo *>(object());
}

InfoObject *SharedMessageInfo::holdFrom(InfoCache &cache, const QString &key)
{
    return cache.holdMessage(key);
}
