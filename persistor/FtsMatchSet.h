#pragma once

#include <QString>

struct sqlite3;

namespace dwel::persistor::FtsMatchSet {

// Registers on the connection the SQL function functionName(query, rowid): 1 when the entry rowid
// of the FTS5 table ftsTable matches the FTS5 query, 0 when not (also for a null rowid).
//
// A prefix query costs SQLite a merge of every matching term's entries, whatever LIMIT or rowid
// bound the statement gives, so testing rows one by one with MATCH repeats that merge per row. The
// function reads the matches once, newest entry first, and tests each row against them. Beside it
// comes exceedsFunctionName(functionName)(query, count): 1 when more than count entries match,
// found by reading only count + 1 of them. A row test within the matches read so far needs no
// more; one below them reads all the rest at once. The matches are reused by later statements with
// the same query until the database changes (another connection's commit or a change on this
// one). A MATCH that fails makes the statement fail. The connection owns the functions and the
// matches; used on the connection's thread. Replaces an earlier registration of the names; false
// when SQLite refuses one.
bool registerFunction(sqlite3 *connection, const QString &functionName, const QString &ftsTable);
QString exceedsFunctionName(const QString &functionName);

} // namespace dwel::persistor::FtsMatchSet
