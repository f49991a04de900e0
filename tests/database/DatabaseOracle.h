#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

// What an account database holds, read (and fixtures written) by Python's sqlite3 module through
// database_oracle.py, independently of our own SQLite wrapper. Every call fails the running test
// and returns an empty value when the helper does not answer.
namespace DatabaseOracle {

// Runs the fixture script tests/database/fixtures/<name> on the database file.
bool runFixture(const QString &db, const QString &name);
// The rows of sql, each an object of column values; bytes as {"hex": ...}.
QJsonArray query(const QString &db, const QString &sql, const QVariantList &params = {});
// The first column of the first row of sql.
QJsonValue scalar(const QString &db, const QString &sql, const QVariantList &params = {});
// {"tables": {...}, "journal_mode": ...}, see database_oracle.py.
QJsonObject schema(const QString &db);

} // namespace DatabaseOracle
