/*
 * Constructs persistors and answers the simpler requests made of them: field look-ups,
 * transactions and the calls into the object builder. The constructors all end in one of two
 * bodies, which register the meta types and then run setupDatabase. Look-ups by name go through
 * m_fieldIndexMap, which a copied persistor takes over from its source. Without a database the
 * transaction calls return false, and without a builder function the object calls return an empty
 * value.
 */
#include "persistor/Persistor.h"

#include "persistor/MetaTypes.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlUtils.h"

namespace dwel::persistor {

// m_tableName holds the escaped name from here on; the copy constructor takes it over as it is
// instead of escaping it again.
Persistor::Persistor(const QString &name, const PersistorDatabasePtr &database,
                     const QString &tableName, const QString &profileName,
                     const QList<Field> &fields, const ObjectBuilder &builder,
                     const QString &tableConstraints, const QList<IndexedColumn> &indexedColumns,
                     QObject *parent)
    : QObject(parent), m_name(name), m_tableName(utils::escapeFieldName(tableName)),
      m_profileName(profileName), m_database(database), m_fields(fields), m_objectBuilder(builder),
      m_tableConstraints(tableConstraints), m_indexedColumns(indexedColumns)
{
    registerPersistorTypes();
    // Virtual functions called during set-up resolve to Persistor's own versions, because the
    // derived part of the object does not exist yet.
    setupDatabase();
}

Persistor::Persistor(const PersistorDatabasePtr &database, const QString &tableName,
                     const QString &profileName, const QList<Field> &fields,
                     const ObjectBuilder &builder, const QList<IndexedColumn> &indexedColumns,
                     QObject *parent)
    : Persistor(tableName, database, tableName, profileName, fields, builder, {}, indexedColumns,
                parent)
{ }

Persistor::Persistor(const QString &name, const QString &tableName, const QString &profileName,
                     const QList<Field> &fields, const ObjectBuilder &builder,
                     const QList<IndexedColumn> &indexedColumns, PersistorDatabase::Flags flags,
                     QObject *parent)
    : Persistor(name, PersistorDatabase::createDatabase(name, profileName, flags), tableName,
                profileName, fields, builder, {}, indexedColumns, parent)
{ }

Persistor::Persistor(const QString &name, const QString &profileName, const QList<Field> &fields,
                     const ObjectBuilder &builder, const QList<IndexedColumn> &indexedColumns,
                     PersistorDatabase::Flags flags, QObject *parent)
    : Persistor(name, name, profileName, fields, builder, indexedColumns, flags, parent)
{ }

// m_fieldsPrepared starts true because the field lists, roles and index map come ready from other.
// The full-text table, the upsert text and the parameter positions are not taken over: the copy
// starts without an index and works out the other two for its own statements.
Persistor::Persistor(const Persistor &other, const PersistorDatabasePtr &database)
    : QObject(nullptr), m_fieldsPrepared(true), m_name(other.m_name),
      m_tableName(other.m_tableName), m_profileName(other.m_profileName), m_database(database),
      m_fields(other.m_fields), m_bindFields(other.m_bindFields), m_bindNames(other.m_bindNames),
      m_readFieldNames(other.m_readFieldNames), m_idReadIndex(other.m_idReadIndex),
      m_objectBuilder(other.m_objectBuilder), m_tableConstraints(other.m_tableConstraints),
      m_idField(other.m_idField), m_objField(other.m_objField), m_hashField(other.m_hashField),
      m_indexedColumns(other.m_indexedColumns), m_fieldIndexMap(other.m_fieldIndexMap)
{
    registerPersistorTypes();
    setupDatabase();
}

Persistor::Persistor(const Persistor &other, PersistorDatabase::Flags flags)
    : Persistor(other, PersistorDatabase::createDatabase(other.m_database, flags))
{ }

Persistor::~Persistor() = default;

Field Persistor::field(int i) const
{
    return m_fields.at(i);
}

Field Persistor::field(const QString &name) const
{
    const int index = fieldIndex(name);
    // The id field returned here looks like a real match, so a caller unsure of the name has to
    // ask hasField or fieldIndex first.
    if (index < 0) {
        qCCritical(LC).noquote() << "field: Unknown field:" << name;
        return m_idField;
    }
    return m_fields.at(index);
}

int Persistor::fieldIndex(const QString &name) const
{
    // The default is -1 because 0 is the position of the first field.
    return m_fieldIndexMap.value(name, -1);
}

bool Persistor::hasField(const QString &name) const
{
    return m_fieldIndexMap.contains(name);
}

QList<QString> Persistor::getIndexNames() const
{
    QList<QString> names;
    // Built from the declared indexes, not read from the database: an index that exists only there
    // is not listed.
    for (const IndexedColumn &index : m_indexedColumns)
        names.append(index.getIndexName(m_tableName));
    return names;
}

bool Persistor::beginTransaction()
{
    return m_database && m_database->transaction();
}

bool Persistor::beginWriteTransaction()
{
    return m_database && m_database->writeTransaction();
}

bool Persistor::commitTransaction()
{
    if (!m_database)
        return false;
    // Logged ahead of the COMMIT, so the line appears even when the commit then fails.
    qCDebug(LC).noquote() << "commit:" << m_name
                          << "rowsAffected:" << m_database->numRowsAffected();
    return m_database->commit();
}

QString Persistor::orderedColumnDef(const OrderedColumn &column) const
{
    // The direction is not part of the text: Asc and Desc columns give the same result.
    return column.escName();
}

QVariant Persistor::objectValue(const ObjectPtr &obj, const Field &field) const
{
    // Goes through the virtual overload by name, so overriding that one changes both.
    return objectValue(obj, field.name());
}

QVariant Persistor::objectValue(const ObjectPtr &obj, const QString &fieldName) const
{
    // A null object reads like one that lacks the field: both give an invalid value.
    return obj ? obj->value(fieldName) : QVariant();
}

Persistor::ObjectPtr Persistor::objectParse(const QByteArray &bytes) const
{
    // Without a parse function each row looks like one whose bytes do not decode.
    return m_objectBuilder.parse ? m_objectBuilder.parse(bytes) : ObjectPtr();
}

QByteArray Persistor::objectDump(const ObjectPtr &obj) const
{
    // The fallback is a null array, which storeBulk binds as NULL.
    return m_objectBuilder.dump ? m_objectBuilder.dump(obj) : QByteArray();
}

QByteArray Persistor::objectHash(const ObjectPtr &obj, const QByteArray &dump) const
{
    // The hash is taken from a dump the caller has already made, so objectDump has to run first,
    // as in prepareRow.
    return m_objectBuilder.hash ? m_objectBuilder.hash(obj, dump) : QByteArray();
}

} // namespace dwel::persistor
