/*
 * Checks table names and turns field maps into record objects before handing them to TestDatabase.
 * store and remove differ only in the flag they pass to write. Failures go through fail, and error
 * keeps the text of the last one even after later calls succeed, so the outcome of a call is read
 * from its return value.
 */
#include "TestRecords.h"

#include "support/TestDatabase.h"

#include <QJSValue>

namespace {

// JavaScript arrays and objects arrive wrapped; the records take their plain values.
QVariant plainValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

} // namespace

TestRecords::TestRecords(TestDatabase *database, QObject *parent)
    : QObject(parent), m_database(database)
{ }

// Returns false so that callers can report and leave in one statement.
bool TestRecords::fail(const QString &error)
{
    m_error = error;
    emit errorChanged();
    return false;
}

// Builds all the objects before writing: if the second of three maps is refused, the first is not
// stored either.
bool TestRecords::write(const QString &table, const QVariant &records, bool store)
{
    DatabaseManager::PersistorId id;
    if (!TestDatabase::tableNamed(table, &id))
        return fail(QStringLiteral("no table ") + table);
    const QVariant plain = plainValue(records);
    // A single map becomes a list of one, so both forms share the loop below.
    const QVariantList list = plain.metaType() == QMetaType::fromType<QVariantList>()
        ? plain.toList()
        : QVariantList {plain};
    dwel::persistor::PersistableObjectPtrVector objects;
    for (const QVariant &fields : list) {
        QString error;
        // Unwrapping the outer value may still leave wrapped elements, so each one is unwrapped
        // here too.
        const auto object = TestDatabase::record(id, plainValue(fields).toMap(), &error);
        if (!object)
            return fail(error);
        objects.append(object);
    }
    const bool ok = store ? m_database->store(id, objects) : m_database->remove(id, objects);
    return ok || fail(QStringLiteral("the write to %1 was not announced").arg(table));
}

bool TestRecords::store(const QString &table, const QVariant &records)
{
    return write(table, records, true);
}

bool TestRecords::remove(const QString &table, const QVariant &records)
{
    return write(table, records, false);
}

bool TestRecords::clear(const QString &table)
{
    DatabaseManager::PersistorId id;
    if (!TestDatabase::tableNamed(table, &id))
        return fail(QStringLiteral("no table ") + table);
    return m_database->clear(id)
        || fail(QStringLiteral("clearing %1 was not announced").arg(table));
}

// Takes the table names from SQLite itself and stops at the first failure; tables cleared before
// it stay empty.
bool TestRecords::clearAll()
{
    QList<QVariantMap> rows;
    QString error;
    if (!m_database->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"),
                           &rows, &error))
        return fail(error);
    for (const QVariantMap &row : rows) {
        DatabaseManager::PersistorId id;
        const QString name = row.value(QStringLiteral("name")).toString();
        // A table that TestDatabase does not know by name cannot be cleared through it and is left
        // alone.
        if (!TestDatabase::tableNamed(name, &id))
            continue;
        QList<QVariantMap> count;
        // One row is enough to tell whether the table holds anything. Empty tables are skipped, as
        // clear treats a missing announcement as a failure.
        if (!m_database->query(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(name), &count,
                               &error))
            return fail(error);
        if (!count.isEmpty() && !clear(name))
            return false;
    }
    return true;
}

// An empty list means either no rows or a failed statement; only the failure emits errorChanged.
QVariantList TestRecords::query(const QString &sql)
{
    QList<QVariantMap> rows;
    QString error;
    if (!m_database->query(sql, &rows, &error)) {
        fail(error);
        return {};
    }
    QVariantList result;
    for (const QVariantMap &row : rows)
        result.append(row);
    return result;
}
