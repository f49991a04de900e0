#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

// Python's sqlite3 module on a database file, through sqlite_oracle.py: what the database itself
// holds, read by a second, independent SQLite client. Every call fails the running test (and
// returns a null value) when the helper does not answer.
namespace SqliteOracle {

QJsonObject schema(const QString &db, const QString &table);
// Every row ordered by key; bytes come as {"hex": ...}; "hashMatches" tells whether __hash__ is
// the MD5 of __object__.
QJsonArray rows(const QString &db, const QString &table, const QString &key);
// Runs sql with named (":name" keys) or positional parameters; QByteArray values go as bytes.
QJsonObject query(const QString &db, const QString &sql, const QVariant &params = {});
QJsonArray integrity(const QString &db);

// The bytes of a {"hex": ...} value.
QByteArray bytes(const QJsonValue &value);

} // namespace SqliteOracle
