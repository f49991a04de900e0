#pragma once

#include "persistor/PersistorDatabase.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace vorlane {

// The rows of one statement over the main device's database, read by column name. A statement
// that does not prepare or step, or that lacks one of the named columns, is reported once by
// ok() (false) with a warning; the caller ends the import. NULL reads as empty text, 0, false
// or empty bytes. Values are never logged. The import reads millions of values: they come
// straight from SQLite's statement, without a QVariant each; the connection must outlive the
// rows.
class SourceRows
{
public:
    // format holds %1 for the columns joined by ", "; a complete statement has no %1 and names
    // its result columns in columns.
    SourceRows(const dwel::persistor::PersistorDatabasePtr &db, const QString &format,
               const QStringList &columns);
    ~SourceRows();

    SourceRows(const SourceRows &) = delete;
    SourceRows &operator=(const SourceRows &) = delete;

    bool ok() const { return m_ok; }
    // The next row; false at the end or on a failed step (ok() then turns false).
    bool next();

    QString text(const QString &column) const;
    // The column's text as UTF-8, for comparing it: a text in SQLite's own buffer, valid until
    // the next row; any other type as text() reads it.
    QByteArray utf8(const QString &column) const;
    qint64 integer(const QString &column) const;
    // The column as an integer; false when it holds something else (text or bytes that are no
    // integer, a real, or NULL where allowNull is false): the row does not read.
    bool readInteger(const QString &column, qint64 *out, bool allowNull = true) const;
    bool boolean(const QString &column) const;
    QByteArray bytes(const QString &column) const;
    bool isNull(const QString &column) const;

private:
    // The column's position in the result; -1 for a name it does not have.
    int index(const QString &column) const;
    // SQLite's type of the column in this row; NULL for a position it does not have.
    int type(int index) const;
    QString text(int index) const;
    // The column as the value of its own type, for the conversions of the rarer types.
    QVariant value(int index) const;
    QString errorText() const;

    sqlite3 *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool m_hasRow = false;
    // The result's columns by name, found once; and by the address of the name's characters,
    // with the name it was found for.
    mutable QHash<QString, int> m_indexes;
    mutable QHash<const QChar *, std::pair<QString, int>> m_literalIndexes;
    QString m_table;
    bool m_ok = false;
};

} // namespace vorlane
