#include "persistor/FtsMatchSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dwel::persistor::FtsMatchSet {

namespace {

// The matches of one query read so far, highest entry first: every match at or above the last
// one read is among them.
struct Matches
{
    std::vector<sqlite3_int64> rowids;
    bool complete = false;

    bool knows(sqlite3_int64 rowid) const
    {
        return complete || (!rowids.empty() && rowid >= rowids.back());
    }
    bool contains(sqlite3_int64 rowid) const
    {
        return std::binary_search(rowids.begin(), rowids.end(), rowid, std::greater<>());
    }
};

using MatchesPtr = std::shared_ptr<Matches>;

// A statement finalised when it goes.
struct Statement
{
    ~Statement() { sqlite3_finalize(handle); }
    sqlite3_stmt *handle = nullptr;
};

// The matches of the last query asked, with the state of the database they were read in.
class MatchSetCache
{
public:
    MatchSetCache(std::string ftsTable, std::string collectFunction)
        : m_ftsTable(std::move(ftsTable)), m_collectFunction(std::move(collectFunction))
    { }

    // The matches of query kept for the database as it is, or none read yet.
    MatchesPtr matches(sqlite3 *db, const std::string &query)
    {
        const sqlite3_int64 version = dataVersion(db);
        const sqlite3_int64 changes = sqlite3_total_changes64(db);
        if (!m_matches || version < 0 || query != m_query || version != m_version
            || changes != m_changes) {
            m_matches = std::make_shared<Matches>();
            m_query = query;
            m_version = version;
            m_changes = changes;
        }
        return m_matches;
    }

    // Steps the matches one by one until more than count are read or none is left.
    bool readMore(sqlite3 *db, const std::string &query, Matches &matches, size_t count,
                  std::string &error) const
    {
        Statement statement;
        if (!prepare(db,
                     "SELECT rowid FROM " + m_ftsTable + " WHERE " + m_ftsTable + " MATCH ?1"
                         + below(matches) + " ORDER BY rowid DESC;",
                     query, matches, statement, error))
            return false;
        int rc = SQLITE_ROW;
        while (matches.rowids.size() <= count
               && (rc = sqlite3_step(statement.handle)) == SQLITE_ROW)
            matches.rowids.push_back(sqlite3_column_int64(statement.handle, 0));
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            error = sqlite3_errmsg(db);
            return false;
        }
        matches.complete = rc == SQLITE_DONE;
        return true;
    }

    // Reads every match below those read, through the collecting aggregate: a result row per
    // match would cost more than the MATCH.
    bool readRest(sqlite3 *db, const std::string &query, Matches &matches, std::string &error) const
    {
        Statement statement;
        if (!prepare(db,
                     "SELECT " + m_collectFunction + "(rowid) FROM " + m_ftsTable + " WHERE "
                         + m_ftsTable + " MATCH ?1" + below(matches) + ";",
                     query, matches, statement, error))
            return false;
        const auto read = std::ptrdiff_t(matches.rowids.size());
        m_collected = &matches.rowids;
        const int rc = sqlite3_step(statement.handle);
        m_collected = nullptr;
        if (rc != SQLITE_ROW) {
            error = sqlite3_errmsg(db);
            return false;
        }
        std::sort(matches.rowids.begin() + read, matches.rowids.end(), std::greater<>());
        matches.complete = true;
        return true;
    }

    // Where the running read puts the rowids; null outside it.
    std::vector<sqlite3_int64> *collected() const { return m_collected; }

private:
    static std::string below(const Matches &matches)
    {
        return matches.rowids.empty() ? std::string() : std::string(" AND rowid < ?2");
    }

    static bool prepare(sqlite3 *db, const std::string &sql, const std::string &query,
                        const Matches &matches, Statement &statement, std::string &error)
    {
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement.handle, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(statement.handle, 1, query.data(), int(query.size()),
                                   SQLITE_STATIC);
        if (rc == SQLITE_OK && !matches.rowids.empty())
            rc = sqlite3_bind_int64(statement.handle, 2, matches.rowids.back());
        if (rc != SQLITE_OK)
            error = sqlite3_errmsg(db);
        return rc == SQLITE_OK;
    }

    // Changes whenever another connection has committed; -1 when it cannot be read, which
    // disables reuse.
    static sqlite3_int64 dataVersion(sqlite3 *db)
    {
        Statement statement;
        if (sqlite3_prepare_v2(db, "PRAGMA data_version;", -1, &statement.handle, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement.handle) == SQLITE_ROW)
            return sqlite3_column_int64(statement.handle, 0);
        return -1;
    }

    const std::string m_ftsTable;
    const std::string m_collectFunction;
    mutable std::vector<sqlite3_int64> *m_collected = nullptr;
    std::string m_query;
    sqlite3_int64 m_version = -1;
    sqlite3_int64 m_changes = -1;
    MatchesPtr m_matches;
};

using CacheHolder = std::shared_ptr<MatchSetCache>;

void deleteMatches(void *matches)
{
    delete static_cast<MatchesPtr *>(matches);
}

void deleteCache(void *cache)
{
    delete static_cast<CacheHolder *>(cache);
}

MatchSetCache &cacheOf(sqlite3_context *context)
{
    return **static_cast<CacheHolder *>(sqlite3_user_data(context));
}

std::string queryText(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return std::string(text ? text : "", size_t(sqlite3_value_bytes(value)));
}

void matchFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    MatchSetCache &cache = cacheOf(context);
    sqlite3 *db = sqlite3_context_db_handle(context);
    const std::string query = queryText(arguments[0]);
    // The matches stay with the query argument for the rest of the statement's run.
    MatchesPtr matches;
    if (const auto *held = static_cast<MatchesPtr *>(sqlite3_get_auxdata(context, 0))) {
        matches = *held;
    } else {
        matches = cache.matches(db, query);
        // SQLite may drop the holder at once; this call keeps its own reference.
        sqlite3_set_auxdata(context, 0, new MatchesPtr(matches), &deleteMatches);
    }
    if (sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const sqlite3_int64 rowid = sqlite3_value_int64(arguments[1]);
    std::string error;
    if (!matches->knows(rowid) && !cache.readRest(db, query, *matches, error)) {
        sqlite3_result_error(context, error.c_str(), int(error.size()));
        return;
    }
    sqlite3_result_int(context, matches->contains(rowid));
}

void exceedsFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    MatchSetCache &cache = cacheOf(context);
    sqlite3 *db = sqlite3_context_db_handle(context);
    const std::string query = queryText(arguments[0]);
    const auto count = size_t(std::max<sqlite3_int64>(0, sqlite3_value_int64(arguments[1])));
    const MatchesPtr matches = cache.matches(db, query);
    std::string error;
    if (!matches->complete && matches->rowids.size() <= count
        && !cache.readMore(db, query, *matches, count, error)) {
        sqlite3_result_error(context, error.c_str(), int(error.size()));
        return;
    }
    sqlite3_result_int(context, matches->rowids.size() > count);
}

void collectStep(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (std::vector<sqlite3_int64> *rowids = cacheOf(context).collected())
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

QString exceedsFunctionName(const QString &functionName)
{
    return functionName + QLatin1String("_exceeds");
}

bool registerFunction(sqlite3 *connection, const QString &functionName, const QString &ftsTable)
{
    if (!connection)
        return false;
    const QString collect = functionName + QLatin1String("_collect");
    const auto cache
        = std::make_shared<MatchSetCache>(ftsTable.toStdString(), collect.toStdString());
    return createFunction(connection, collect, 1, cache, nullptr, &collectStep, &collectFinal)
        && createFunction(connection, exceedsFunctionName(functionName), 2, cache, &exceedsFunction,
                          nullptr, nullptr)
        && createFunction(connection, functionName, 2, cache, &matchFunction, nullptr, nullptr);
}

} // namespace dwel::persistor::FtsMatchSet
