#pragma once

#include "database/DatabaseManager.h"
#include "persistor/PersistableObject.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// An account database for tests: its own in a temporary folder, or the one of a real messenger.
// Writes run in one writable transaction each and return once the readable persistor has
// announced them (list models and Info objects follow those signals); rows are read back with
// SQL on a read-only connection of its own.
class TestDatabase
{
public:
    // A new database in a temporary folder; isOpen() tells whether it opened.
    TestDatabase();
    // The database of someone else (a running messenger's); not owned.
    explicit TestDatabase(DatabaseManager *db);
    virtual ~TestDatabase();

    bool isOpen() const { return m_db != nullptr; }
    DatabaseManager *db() const { return m_db; }
    QString path() const { return m_db ? m_db->databasePath() : QString(); }

    bool store(DatabaseManager::PersistorId table,
               const dwel::persistor::PersistableObjectPtrVector &records);
    bool remove(DatabaseManager::PersistorId table,
                const dwel::persistor::PersistableObjectPtrVector &records);
    bool clear(DatabaseManager::PersistorId table);
    // A suppression of change signals on the readable connection begins and ends.
    void endSuppression();

    // The table of that name ("contacts", "messages", ...); false for none.
    static bool tableNamed(const QString &name, DatabaseManager::PersistorId *table);
    // A record of table's type with the fields named in fields set (each converted to the
    // field's type); text fields not named are empty rather than null, as the managers store
    // them. Null, with the reason in error, for an unknown field or a value that does not
    // convert.
    static dwel::persistor::PersistableObjectPtr record(DatabaseManager::PersistorId table,
                                                        const QVariantMap &fields, QString *error);

    // The rows of a query, column name to value; false, with the reason in error, when the query
    // does not run.
    bool query(const QString &sql, QList<QVariantMap> *rows, QString *error) const;

private:
    bool write(DatabaseManager::PersistorId table,
               const std::function<bool(const dwel::persistor::PersistorPtr &)> &write);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DatabaseManager> m_own;
    DatabaseManager *m_db = nullptr;
};
