#pragma once

#include "persistor/PersistorDatabase.h"
#include "persistor/SqlError.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

namespace SQLite {
class Statement;
}

namespace dwel::persistor {

// A prepared statement on a connection, with QVariant bindings by position or by name and QVariant
// results.
//
// Order of use: prepare(), bind, exec(), then next() and value() while rows come. A statement that
// has run is reset before it runs again: by the first binding that follows, or by exec() itself,
// so exec() twice runs the statement twice. Nothing here throws or ends the process: a statement
// that does not compile, a failed step or a bad position or column is reported by the result, by
// error() and, where said, by a log line.
//
// Byte arrays are bound without copying; the query keeps them alive until the position is bound
// again, the bindings are cleared or the query is destroyed. The connection must outlive the
// statement; closing the connection finalises it.
class SqlQuery : public QObject
{
    Q_OBJECT

public:
    explicit SqlQuery(PersistorDatabase *database, QObject *parent = nullptr);
    explicit SqlQuery(const PersistorDatabasePtr &database, QObject *parent = nullptr);
    // Prepares sql and runs it once, as exec() does.
    SqlQuery(const QString &sql, const PersistorDatabasePtr &database, QObject *parent = nullptr);
    ~SqlQuery() override;

    // Compiles the first statement of sql. False, with a critical line, on a closed connection;
    // false, keeping the SQLite error for the next step to report, when SQLite refuses the text.
    bool prepare(const QString &sql);
    // As prepare(), with the statement kept on the connection for the next query of the same text.
    bool prepareCached(const QString &sql);
    // Resets and releases the statement; a kept one returns to the connection without bindings.
    void close();

    // type 0 binds by the value's own type; a null value binds NULL.
    void bindValue(int position, const QVariant &value,
                   QMetaType::Type type = QMetaType::UnknownType);
    // Names carry their ":" prefix; a name the statement does not have is skipped.
    void bindValue(const QString &name, const QVariant &value,
                   QMetaType::Type type = QMetaType::UnknownType);
    void bindValues(const QMap<QString, QVariant> &values);
    // Binds bytes without copying them, as UTF-8 text, which must hold no NUL, or as a blob (a
    // null array as empty): the caller keeps them unchanged until the statement has stepped.
    void bindUncopied(int position, const QByteArray &bytes, bool text);
    // 0 for a name the statement does not have.
    int getBindPosition(const QString &name);
    void clearBindings();

    int reset();
    void checkShouldReset();
    void onResetted();

    bool exec();
    bool exec(const QString &sql);
    // Runs sql (or the statement already prepared when sql is empty); on failure logs errorText and
    // the error, at critical level when critical is set, else at debug level.
    bool execVerbose(const QString &sql, const QString &errorText, bool critical = true);
    // Whether the last step produced a row or completed; records the error otherwise.
    bool checkExecResult();
    // True when the last step produced neither a row nor completion, and before the first step.
    bool hasError() const;
    SqlError error() const { return m_error; }
    // The rows the statement changed, once it is done; 0 while it gives rows.
    int changedRows() const { return m_changedRows; }

    bool next();
    QVariant value(int column) const;
    QVariant value(const QString &columnName) const;
    // The bytes of a column as the statement holds them, without a copy: valid until the next
    // step, reset or read of the column in another type. Empty for NULL or a bad column.
    QByteArrayView bytes(int column) const;
    // A column as an integer, converted as SQLite converts; 0 for NULL or a bad column.
    qint64 integer(int column) const;
    int getColumnCount() const;
    // -1 for a name that is not a column of the result.
    int getColumnIndex(const QString &columnName) const;
    QString getColumnName(int column) const;

    QVariant lastInsertId() const;
    QString executedQuery() const { return m_sql; }

private:
    bool prepareStatement(const QString &sql, bool cached);
    bool step();
    void bindTyped(int position, const QVariant &value, QMetaType::Type type);

    bool m_executed = false;
    int m_rowCursor = 0;
    int m_changedRows = 0;
    int m_lastStep = -1; // SQLite result of the last step, -1 before the first
    QPointer<PersistorDatabase> m_database;
    SqlError m_error;
    QString m_sql;
    std::shared_ptr<SQLite::Statement> m_statement; // shared with the connection when kept
    QHash<int, QByteArray> m_keptBlobs;
    // Named parameter to position, for the current statement; shared by the statements of its text.
    std::shared_ptr<QHash<QString, int>> m_positions;
};

} // namespace dwel::persistor
