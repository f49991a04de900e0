// Set-up of a persistor's table and indexes, and the schema maintenance of migrations.
#include "persistor/Persistor.h"

#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"
#include "persistor/SqlUtils.h"

namespace dwel::persistor {

// The order matters: prepareFields completes the column list that createTable writes out, and the
// indexes need the table. The first index that fails stops the loop. Only a complete run marks the
// persistor initialized, and until then loads return nothing and field updates fail.
void Persistor::setupDatabase()
{
    if (prepareFields() && openDatabase()) {
        bool ok = createTable();
        for (const IndexedColumn &index : std::as_const(m_indexedColumns)) {
            if (!ok)
                break;
            ok = createIndex(index);
        }
        m_initialized = ok;
    }
    qCDebug(LC).noquote() << "setupDatabase:" << this << m_name << "initialized:" << m_initialized;
}

// The first field declared for a role keeps it; a later one is only logged and remains an ordinary
// column.
void Persistor::setFieldRole(Field &role, const Field &field, const char *warning)
{
    if (role.isValid())
        qCWarning(LC).noquote() << "prepareFields:" << warning << role.name() << "and"
                                << field.name();
    else
        role = field;
}

bool Persistor::prepareFields()
{
    // A second pass would append the index definitions to m_indexedColumns again.
    if (m_fieldsPrepared)
        return true;
    for (const Field &field : std::as_const(m_fields)) {
        if (field.testFlag(Field::PrimaryKey))
            setFieldRole(m_idField, field, "Multiple primary key declaration:");
        if (field.testFlag(Field::Object))
            setFieldRole(m_objField, field, "Multiple object field declaration:");
        if (field.testFlag(Field::Hash))
            setFieldRole(m_hashField, field, "Multiple hash field declaration:");
        if (field.testFlag(Field::Index))
            m_indexedColumns.append(IndexedColumn(
                {OrderedColumn(field.name(), OrderedColumn::Asc)}, field.escName(),
                field.testFlag(Field::Unique) ? IndexedColumn::Unique : IndexedColumn::Plain));
    }
    if (!m_idField.isValid()) {
        qCCritical(LC).noquote() << "prepareFields Error: Primary key not declared" << m_name;
        return false;
    }
    // Loads decode the object column and updates compare the hash, so a table needs both. If not
    // declared, they are added after the declared fields.
    if (!m_objField.isValid()) {
        m_objField = Field(QStringLiteral("__object__"), QMetaType::QByteArray, Field::Object);
        m_fields.append(m_objField);
    }
    if (!m_hashField.isValid()) {
        m_hashField = Field(QStringLiteral("__hash__"), QMetaType::QByteArray, Field::Hash);
        m_fields.append(m_hashField);
    }
    // From here on, position i means the same field in m_fields, m_bindFields, m_bindNames and the
    // index map, so all of them must be rebuilt together. m_idReadIndex counts differently,
    // because object and hash columns are left out of the read names: for __object__, title, id it
    // is 1, while the field position of id is 2.
    m_bindFields.clear();
    m_bindNames.clear();
    m_readFieldNames.clear();
    m_idReadIndex = -1;
    m_fieldIndexMap.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        Field &field = m_fields[i];
        field.setEscName(utils::escapeFieldName(field.name()));
        m_bindFields.append(field);
        m_bindNames.append(utils::makeBindName(field.escName()));
        m_fieldIndexMap.insert(field.name(), i);
        if (field.testAnyFlags(Field::Flags(Field::Object) | Field::Hash))
            continue;
        if (field.name() == m_idField.name())
            m_idReadIndex = m_readFieldNames.size();
        m_readFieldNames.append(field.name());
    }
    m_fieldsPrepared = true;
    return true;
}

// A connection that is already open is used as it is, which lets several persistors share one. A
// path is derived from the name and profile only if none was set.
bool Persistor::openDatabase()
{
    if (!m_database)
        return false;
    if (m_database->isOpen())
        return true;
    if (m_database->path().isEmpty() && !m_name.isEmpty())
        m_database->setPath(
            PersistorDatabase::createFilePath(m_name, m_profileName, PersistorDatabase::NoFlags));
    return m_database->open();
}

bool Persistor::execSchema(const QString &sql, const QString &errorText)
{
    qCDebug(LC).noquote() << "Database query:" << sql;
    SqlQuery query(m_database);
    return query.execVerbose(sql, errorText, true);
}

QString Persistor::columnDef(const Field &field) const
{
    if (!field.isValid())
        return {};
    QList<QString> parts {field.escName()};
    const QString type = utils::fieldTypeAsString(field);
    if (!type.isEmpty())
        parts.append(type);
    if (field.testFlag(Field::PrimaryKey))
        parts.append(QStringLiteral("PRIMARY KEY"));
    else if (field.testFlag(Field::Unique) && !field.testFlag(Field::Index))
        parts.append(QStringLiteral("UNIQUE"));
    // A default is written only if the field's value has a type; a value without one means no
    // default.
    if (field.value().metaType().isValid())
        parts << QStringLiteral("DEFAULT") << utils::variantToString(field.value());
    if (!field.extraConstraints().isEmpty())
        parts.append(field.extraConstraints());
    return parts.join(u' ');
}

// An existing table is left as it is, even if its columns differ from m_fields; a new column has
// to be added through addColumn.
bool Persistor::createTable()
{
    if (m_fields.isEmpty())
        return false;
    QList<QString> parts;
    for (const Field &field : std::as_const(m_fields))
        parts.append(columnDef(field));
    // SQL accepts table constraints only after the last column definition.
    if (!m_tableConstraints.isEmpty())
        parts.append(m_tableConstraints);
    return execSchema(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1(%2);").arg(m_tableName, parts.join(u',')),
        QStringLiteral("createTable Error:"));
}

bool Persistor::createIndexes()
{
    for (const IndexedColumn &index : std::as_const(m_indexedColumns)) {
        if (!createIndex(index))
            return false;
    }
    return true;
}

// For columns a and b descending, a unique index becomes CREATE UNIQUE INDEX IF NOT EXISTS name ON
// t(a,b DESC). An index that already has this name is kept, even if its columns differ.
bool Persistor::createIndex(const IndexedColumn &index)
{
    QList<QString> columns;
    for (const OrderedColumn &column : index.columns())
        columns.append(column.order() == OrderedColumn::Desc
                           ? column.escName() + QLatin1String(" DESC")
                           : column.escName());
    const QString sql = QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3(%4);")
                            .arg(index.type() == IndexedColumn::Unique ? QLatin1String("UNIQUE ")
                                                                       : QLatin1String(""),
                                 index.getIndexName(m_tableName), m_tableName, columns.join(u','));
    return execSchema(sql, QStringLiteral("createIndex Error:"));
}

bool Persistor::removeTable()
{
    if (m_fields.isEmpty())
        return false;
    return execSchema(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(m_tableName),
                      QStringLiteral("removeTable Error:"));
}

bool Persistor::removeIndexes()
{
    return removeIndexes(getIndexNames());
}

// Stops at the first failure, leaving the remaining names untried. A name with no index behind it
// counts as success because of IF EXISTS.
bool Persistor::removeIndexes(const QList<QString> &names)
{
    for (const QString &name : names) {
        if (!removeIndex(name))
            return false;
    }
    return true;
}

bool Persistor::removeIndex(const QString &name)
{
    return execSchema(QStringLiteral("DROP INDEX IF EXISTS %1;").arg(utils::escapeFieldName(name)),
                      QStringLiteral("removeIndex Error:"));
}

bool Persistor::removeTableAndIndexes()
{
    // Cleared before anything is dropped, so loads and field updates stay off even if a drop
    // fails. The table is dropped only once all its indexes are gone.
    m_initialized = false;
    return removeIndexes() && removeTable();
}

bool Persistor::removeOldIndexes(const QList<QString> &names)
{
    return m_initialized && removeIndexes(names);
}

// Takes just the name and type from the field, without the key, unique and extra constraints that
// columnDef writes; SQLite does not accept a PRIMARY KEY or UNIQUE column here. The default is
// inserted as SQL text, so a string needs its own quotes, as in 'x'; an empty one leaves the
// clause out.
bool Persistor::addColumn(const Field &field, const QString &defaultValue)
{
    if (!field.isValid())
        return false;
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                      .arg(m_tableName, field.escName(), utils::fieldTypeAsString(field));
    if (!defaultValue.isEmpty())
        sql += QLatin1String(" DEFAULT ") + defaultValue;
    sql += u';';
    qCDebug(LC).noquote() << "Database query:" << sql;
    SqlQuery query(m_database);
    if (query.exec(sql))
        return true;
    qCWarning(LC).noquote() << QLatin1String("addColumn Error:") + query.error().toString();
    return false;
}

} // namespace dwel::persistor
