/*
 * Records the statements SQLite runs on one connection, through a trace callback that the
 * constructor installs and the destructor removes. The connection must be open at construction and
 * holds one such callback at a time.
 */
#include "SqlTrace.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

SqlTrace::SqlTrace(dwel::persistor::PersistorDatabase *database) : m_database(database)
{
    sqlite3_trace_v2(m_database->connection()->getHandle(), SQLITE_TRACE_STMT,
                     &SqlTrace::onStatement, this);
}

SqlTrace::~SqlTrace()
{
    // A connection closed in the meantime has no handle left to clear.
    if (m_database->connection())
        sqlite3_trace_v2(m_database->connection()->getHandle(), 0, nullptr, nullptr);
}

int SqlTrace::onStatement(unsigned type, void *context, void *statement, void *text)
{
    Q_UNUSED(type)
    Q_UNUSED(statement)
    auto *trace = static_cast<SqlTrace *>(context);
    // Copied, because SQLite owns the text and may free it after the callback.
    trace->m_events.append(QString::fromUtf8(static_cast<const char *>(text)));
    return 0;
}

QStringList SqlTrace::transactionEvents() const
{
    static const QStringList keywords {QStringLiteral("BEGIN"), QStringLiteral("COMMIT"),
                                       QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"),
                                       QStringLiteral("RELEASE")};
    QStringList events;
    for (const QString &event : m_events) {
        // A prefix match, so "BEGIN IMMEDIATE;" counts too.
        const bool statement = std::any_of(keywords.cbegin(), keywords.cend(),
                                           [&](const QString &k) { return event.startsWith(k); });
        const bool markEvent = event.startsWith(u'!');
        if (statement || markEvent)
            events.append(event);
    }
    return events;
}
