#pragma once

#include "persistor/Persistor.h"

#include <QCache>
#include <QHash>
#include <QSharedPointer>

namespace dwel::persistor {

// A persistor that keeps the objects it looked up by a unique field in memory: one
// least-recently-used cache per field name, each holding at most keepCount objects (100 by
// default), keyed by the text form of the looked-up value. Lookups by id and by unique field go
// through the cache; a lookup that finds nothing caches nothing.
//
// The caches follow the persistor's own change reports: updated objects replace their cached
// copies under the id, a replacement moves the id's entry to the new object, removed ids are
// dropped, clearing drops everything; every change drops the caches of fields other than the id.
// Inserted objects enter on their first lookup. Between a write and its report a lookup may still
// return the object as it was. Used on one thread.
class PersistorCache : public Persistor
{
    Q_OBJECT

public:
    // The QCache owns its entries; each holds one reference to the object.
    struct ObjectPtrWrapper
    {
        ObjectPtr object;
    };
    using ObjectCache = QCache<QString, ObjectPtrWrapper>;

    PersistorCache(const QString &name, const PersistorDatabasePtr &database,
                   const QString &tableName, const QString &profileName, const QList<Field> &fields,
                   const ObjectBuilder &builder, const QString &tableConstraints,
                   const QList<IndexedColumn> &indexedColumns, QObject *parent = nullptr);
    PersistorCache(const PersistorDatabasePtr &database, const QString &tableName,
                   const QString &profileName, const QList<Field> &fields,
                   const ObjectBuilder &builder, const QList<IndexedColumn> &indexedColumns = {},
                   QObject *parent = nullptr);
    PersistorCache(const QString &name, const QString &tableName, const QString &profileName,
                   const QList<Field> &fields, const ObjectBuilder &builder,
                   const QList<IndexedColumn> &indexedColumns, PersistorDatabase::Flags flags,
                   QObject *parent = nullptr);
    PersistorCache(const QString &name, const QString &profileName, const QList<Field> &fields,
                   const ObjectBuilder &builder, const QList<IndexedColumn> &indexedColumns,
                   PersistorDatabase::Flags flags, QObject *parent = nullptr);

    int keepCount() const { return m_keepCount; }
    // Drops every cache; caches made afterwards hold at most count objects (none for 0 or less).
    void setKeepCount(int count);
    void clearCaches();
    // Keeps only the cache of fieldName.
    void clearCachesExcept(const QString &fieldName);

    using Persistor::loadByUnique;
    ObjectPtr loadByUnique(const QString &fieldName, const QVariant &value) override;
    // The cached object, without querying the database; null when not cached.
    ObjectPtr cachedObject(const QString &fieldName, const QVariant &value) const;

    QSharedPointer<ObjectCache> getObjectCache(const QString &fieldName);
    QSharedPointer<ObjectCache> getObjectCache(const QString &fieldName) const;
    ObjectPtr cacheValue(const QSharedPointer<ObjectCache> &cache, const QString &key) const;
    bool setCacheValue(const QSharedPointer<ObjectCache> &cache, const QString &key,
                       const ObjectPtr &object);

public slots:
    void emitUpdated(const dwel::persistor::Persistor::ObjectPtrVector &objs, int ctx) override;
    void emitUpdated(const dwel::persistor::Persistor::ObjectPtrVector &objs);
    void emitReplacedById(const dwel::persistor::Persistor::ObjectPtr &obj,
                          const QVariant &id) override;
    void emitRemoved(const dwel::persistor::Persistor::ObjectIdVector &objIds) override;
    void emitCleared() override;

private:
    // The id cache after dropping the others, created when missing.
    QSharedPointer<ObjectCache> idCacheOnly();
    QString idKey(const ObjectPtr &object) const;

    int m_keepCount = 100;
    QHash<QString, QSharedPointer<ObjectCache>> m_objectCaches;
};

} // namespace dwel::persistor
