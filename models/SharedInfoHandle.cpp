/*
 * Keeps one object of the cache held for the current key: a new cache or key gives the old object
 * back first, then asks the subclass's holdFrom for the next.
 */
#include "models/SharedInfoHandle.h"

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
    // release leaves m_object set, so that a hold returning the same object tells the subclass
    // nothing.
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
