#include "persistor/FtsMatchSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace dwel::persistor::FtsMatchSet {

namespace {

using Rowids = std::vector<sqlite3_int64>;

// The rowids of the last query asked, with the state of the database they were read in.
class MatchSetCache
{
public:
    explicit MatchSetCache(std::string ftsTable) : m_ftsTable(std::move(ftsTable)) { }

    // Null with the error text set when the MATCH fails.
    std::shared_ptr<const Rowids> rowids(sqlite3 *db, const std::string &query, std::string &error)
    {
        const sqlite3_int64 version = dataVersion(db);
        const sqlite3_int64 changes = sqlite3_total_changes64(db);
        if (m_rowids && version >= 0 && query == m_query && version == m_version
            && changes == m_changes)
            return m_rowids;
        auto rowids = std::make_shared<Rowids>();
        if (!readMatches(db, query, *rowids, error))
            return {};
        if (!std::is_sorted(rowids->begin(), rowids->end()))
            std::sort(rowids->begin(), rowids->end());
        m_query = query;
        m_version = version;
        m_changes = changes;
        m_rowids = std::move(rowids);
        return m_rowids;
    }

private:
    // Changes whenever another connection has committed; -1 when it cannot be read, which
    // disables reuse.
    static sqlite3_int64 dataVersion(sqlite3 *db)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_int64 version = -1;
        if (sqlite3_prepare_v2(db, "PRAGMA data_version;", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return version;
    }

    // Through the collecting aggregate: a result row per match would cost more than the MATCH.
    bool readMatches(sqlite3 *db, const std::string &query, Rowids &rowids,
                     std::string &error) const
    {
        const std::string sql = "SELECT " + m_collectFunction + "(rowid) FROM " + m_ftsTable
            + " WHERE " + m_ftsTable + " MATCH ?1;";
        sqlite3_stmt *statement = nullptr;
        m_collected = &rowids;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(statement, 1, query.data(), int(query.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW)
            error = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        m_collected = nullptr;
        return rc == SQLITE_ROW;
    }

public:
    void setCollectFunction(std::string name) { m_collectFunction = std::move(name); }
    // Where the running read puts the rowids; null outside it.
    Rowids *collected() const { return m_collected; }

private:
    const std::string m_ftsTable;
    std::string m_collectFunction;
    mutable Rowids *m_collected = nullptr;
    std::string m_query;
    sqlite3_int64 m_version = -1;
    sqlite3_int64 m_changes = -1;
    std::shared_ptr<const Rowids> m_rowids;
};

using RowidsHolder = std::shared_ptr<const Rowids>;
using CacheHolder = std::shared_ptr<MatchSetCache>;

void deleteHolder(void *holder)
{
    delete static_cast<RowidsHolder *>(holder);
}

void deleteCache(void *cache)
{
    delete static_cast<CacheHolder *>(cache);
}

RowidsHolder readRowids(sqlite3_context *context, sqlite3_value *queryValue)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(queryValue));
    const std::string query(text ? text : "", size_t(sqlite3_value_bytes(queryValue)));
    auto &cache = *static_cast<CacheHolder *>(sqlite3_user_data(context));
    std::string error;
    RowidsHolder rowids = cache->rowids(sqlite3_context_db_handle(context), query, error);
    if (!rowids)
        sqlite3_result_error(context, error.c_str(), int(error.size()));
    return rowids;
}

void matchFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    // The rowids stay with the query argument for the rest of the statement's run.
    RowidsHolder rowids;
    if (const auto *held = static_cast<RowidsHolder *>(sqlite3_get_auxdata(context, 0))) {
        rowids = *held;
    } else {
        rowids = readRowids(context, arguments[0]);
        if (!rowids)
            return;
        // SQLite may drop the holder at once; this call keeps its own reference.
        sqlite3_set_auxdata(context, 0, new RowidsHolder(rowids), &deleteHolder);
    }
    if (sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const sqlite3_int64 rowid = sqlite3_value_int64(arguments[1]);
    sqlite3_result_int(context, std::binary_search(rowids->begin(), rowids->end(), rowid));
}

void countFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (const RowidsHolder rowids = readRowids(context, arguments[0]))
        sqlite3_result_int64(context, sqlite3_int64(rowids->size()));
}

void collectStep(sqlite3_context *context, int, sqlite3_value **arguments)
{
    auto &cache = *static_cast<CacheHolder *>(sqlite3_user_data(context));
    if (Rowids *rowids = cache->collected())
        rowids->push_back(sqlite3_value_int64(arguments[0]));
}

void collectFinal(sqlite3_context *context)
{
    sqlite3_result_null(context);
}

bool createFunction(sqlite3 *connection, const QString &name, int arguments,
                    const std::shared_ptr<MatchSetCache> &cache,
                    void (*function)(sqlite3_context *, int, sqlite3_value **),
                    void (*step)(sqlite3_context *, int, sqlite3_value **),
                    void (*final)(sqlite3_context *))
{
    // On failure SQLite runs the destructor itself.
    return sqlite3_create_function_v2(connection, name.toUtf8().constData(), arguments, SQLITE_UTF8,
                                      new CacheHolder(cache), function, step, final, &deleteCache)
        == SQLITE_OK;
}

} // namespace

QString countFunctionName(const QString &functionName)
{
    return functionName + QLatin1String("_count");
}

bool registerFunction(sqlite3 *connection, const QString &functionName, const QString &ftsTable)
{
    if (!connection)
        return false;
    const auto cache = std::make_shared<MatchSetCache>(ftsTable.toStdString());
    const QString collect = functionName + QLatin1String("_collect");
    cache->setCollectFunction(collect.toStdString());
    return createFunction(connection, collect, 1, cache, nullptr, &collectStep, &collectFinal)
        && createFunction(connection, countFunctionName(functionName), 1, cache, &countFunction,
                          nullptr, nullptr)
        && createFunction(connection, functionName, 2, cache, &matchFunction, nullptr, nullptr);
}

} // namespace dwel::persistor::FtsMatchSet
