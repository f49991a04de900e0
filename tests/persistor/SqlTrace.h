#pragma once

#include "persistor/PersistorDatabase.h"

#include <QStringList>

#include <algorithm>

// Records the statements SQLite starts on one connection (sqlite3_trace_v2), in order, together
// with marks the test adds (a signal's arrival, say), so that a test can tell what ran before
// what. Detaches from the connection when destroyed.
class SqlTrace
{
public:
    explicit SqlTrace(dwel::persistor::PersistorDatabase *database);
    ~SqlTrace();
    SqlTrace(const SqlTrace &) = delete;
    SqlTrace &operator=(const SqlTrace &) = delete;

    // Marks are recorded with a leading "!".
    void mark(const QString &event) { m_events.append(u'!' + event); }
    // Every statement and mark.
    QStringList events() const { return m_events; }
    // The transaction statements (BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE) and marks only.
    QStringList transactionEvents() const;
    void clear() { m_events.clear(); }

private:
    static int onStatement(unsigned type, void *context, void *statement, void *text);

    dwel::persistor::PersistorDatabase *m_database;
    QStringList m_events;
};
