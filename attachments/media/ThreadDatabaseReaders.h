#pragma once

#include <QString>
#include <QThreadStorage>

class DatabaseReader;

namespace vorlane {

// A read-only connection to the account database for each thread that asks, made on its first
// request, so that no pool thread waits for the GUI or the database thread and no connection
// serves two threads. A thread's connection closes when the thread ends, or with this object.
class ThreadDatabaseReaders
{
public:
    explicit ThreadDatabaseReaders(const QString &databasePath) : m_databasePath(databasePath) { }

    // The calling thread's reader with the attachments table; null when the database does not
    // open, and then not kept, so that the next request tries again.
    DatabaseReader *local();

private:
    QString m_databasePath;
    QThreadStorage<DatabaseReader *> m_readers;
};

} // namespace vorlane
