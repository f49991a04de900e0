/*
 * Answers lookups by a unique field from memory and keeps the stored objects in step with the
 * change reports that pass through. A lookup goes from loadByUnique to the cache named after the
 * field and, on a miss, to the base class, whose result is stored under the text of the value. The
 * emit methods first adjust m_objectCaches and then call the base method, so code reacting to the
 * report already finds the new state. Caches are handed out as shared pointers: one that is
 * dropped from the hash while a caller holds it stays alive, but later lookups no longer see it.
 */
#include "persistor/PersistorCache.h"

namespace dwel::persistor {

PersistorCache::PersistorCache(const QString &name, const PersistorDatabasePtr &database,
                               const QString &tableName, const QString &profileName,
                               const QList<Field> &fields, const ObjectBuilder &builder,
                               const QString &tableConstraints,
                               const QList<IndexedColumn> &indexedColumns, QObject *parent)
    : Persistor(name, database, tableName, profileName, fields, builder, tableConstraints,
                indexedColumns, parent)
{ }

PersistorCache::PersistorCache(const PersistorDatabasePtr &database, const QString &tableName,
                               const QString &profileName, const QList<Field> &fields,
                               const ObjectBuilder &builder,
                               const QList<IndexedColumn> &indexedColumns, QObject *parent)
    : Persistor(database, tableName, profileName, fields, builder, indexedColumns, parent)
{ }

PersistorCache::PersistorCache(const QString &name, const QString &tableName,
                               const QString &profileName, const QList<Field> &fields,
                               const ObjectBuilder &builder,
                               const QList<IndexedColumn> &indexedColumns,
                               PersistorDatabase::Flags flags, QObject *parent)
    : Persistor(name, tableName, profileName, fields, builder, indexedColumns, flags, parent)
{ }

PersistorCache::PersistorCache(const QString &name, const QString &profileName,
                               const QList<Field> &fields, const ObjectBuilder &builder,
                               const QList<IndexedColumn> &indexedColumns,
                               PersistorDatabase::Flags flags, QObject *parent)
    : Persistor(name, profileName, fields, builder, indexedColumns, flags, parent)
{ }

void PersistorCache::setKeepCount(int count)
{
    // A QCache gets its limit in getObjectCache when it is created, so existing caches would keep
    // the old limit if they were not dropped.
    m_keepCount = count;
    clearCaches();
}

void PersistorCache::clearCaches()
{
    m_objectCaches.clear();
}

void PersistorCache::clearCachesExcept(const QString &fieldName)
{
    if (m_objectCaches.isEmpty())
        return;
    // Taken out before the clear, which would otherwise destroy it. value() adds no entry for an
    // unknown field, so a null result means there is nothing to put back.
    const QSharedPointer<ObjectCache> kept = m_objectCaches.value(fieldName);
    m_objectCaches.clear();
    if (kept)
        m_objectCaches.insert(fieldName, kept);
}

QSharedPointer<PersistorCache::ObjectCache> PersistorCache::getObjectCache(const QString &fieldName)
{
    // operator[] adds a null pointer for a new field, and the reference lets the new cache go
    // straight into that slot.
    QSharedPointer<ObjectCache> &cache = m_objectCaches[fieldName];
    // Each entry costs 1, so the limit counts objects. A count of -5 becomes 0, and such a cache
    // refuses every insert: lookups still work but always reach the database.
    if (!cache)
        cache = QSharedPointer<ObjectCache>::create(qMax(m_keepCount, 0));
    return cache;
}

QSharedPointer<PersistorCache::ObjectCache>
PersistorCache::getObjectCache(const QString &fieldName) const
{
    return m_objectCaches.value(fieldName);
}

Persistor::ObjectPtr PersistorCache::cacheValue(const QSharedPointer<ObjectCache> &cache,
                                                const QString &key) const
{
    // QCache's object() marks the entry most recently used.
    const ObjectPtrWrapper *entry = cache ? cache->object(key) : nullptr;
    // The returned pointer holds its own reference, because QCache may delete the entry at any
    // later insert.
    return entry ? entry->object : ObjectPtr();
}

bool PersistorCache::setCacheValue(const QSharedPointer<ObjectCache> &cache, const QString &key,
                                   const ObjectPtr &object)
{
    // QCache takes over the wrapper even when it refuses it, so nothing leaks on false. An entry
    // already under the key is deleted and replaced.
    return cache && cache->insert(key, new ObjectPtrWrapper {object}, 1);
}

Persistor::ObjectPtr PersistorCache::loadByUnique(const QString &fieldName, const QVariant &value)
{
    const QSharedPointer<ObjectCache> cache = getObjectCache(fieldName);
    // Values with the same text share an entry: the number 5 and the string "5" find the same
    // object.
    const QString key = value.toString();
    if (ObjectPtr cached = cacheValue(cache, key))
        return cached;
    ObjectPtr object = Persistor::loadByUnique(fieldName, value);
    if (object)
        setCacheValue(cache, key, object);
    return object;
}

Persistor::ObjectPtr PersistorCache::cachedObject(const QString &fieldName,
                                                  const QVariant &value) const
{
    // In a const method this picks the const overload, so asking for a field never looked up
    // creates no cache; the null cache counts as a miss.
    return cacheValue(getObjectCache(fieldName), value.toString());
}

QSharedPointer<PersistorCache::ObjectCache> PersistorCache::idCacheOnly()
{
    // The other caches are keyed by values the change may have altered, and the report does not
    // carry the old ones. An object renamed from "a" to "b" would still be found under "a".
    clearCachesExcept(idField().name());
    return getObjectCache(idField().name());
}

QString PersistorCache::idKey(const ObjectPtr &object) const
{
    // Must give the same text as loadByUnique builds from an id, or updates would miss the entry.
    return objectValue(object, idField()).toString();
}

void PersistorCache::emitUpdated(const ObjectPtrVector &objs, int ctx)
{
    const QSharedPointer<ObjectCache> cache = idCacheOnly();
    for (const ObjectPtr &object : objs) {
        const QString key = idKey(object);
        // Only objects already cached are replaced, so a large update does not push out the ones
        // that were looked up.
        if (cache->contains(key))
            setCacheValue(cache, key, object);
    }
    Persistor::emitUpdated(objs, ctx);
}

void PersistorCache::emitUpdated(const ObjectPtrVector &objs)
{
    emitUpdated(objs, -1);
}

void PersistorCache::emitReplacedById(const ObjectPtr &obj, const QVariant &id)
{
    const QSharedPointer<ObjectCache> cache = idCacheOnly();
    // The new object takes over only where the old id was cached. If id 7 is replaced by an object
    // with id 9, the entry for 7 goes and one for 9 is written; if 7 was not cached, the cache
    // stays as it was.
    if (cache->remove(id.toString()))
        setCacheValue(cache, idKey(obj), obj);
    Persistor::emitReplacedById(obj, id);
}

void PersistorCache::emitRemoved(const ObjectIdVector &objIds)
{
    const QSharedPointer<ObjectCache> cache = idCacheOnly();
    for (const QVariant &id : objIds)
        cache->remove(id.toString());
    Persistor::emitRemoved(objIds);
}

void PersistorCache::emitCleared()
{
    clearCaches();
    Persistor::emitCleared();
}

} // namespace dwel::persistor
