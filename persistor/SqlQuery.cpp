/*
 * Runs SQL through SQLiteCpp and turns its exceptions and step codes into a stored SqlError, log
 * lines and plain return values. prepareStatement() obtains the statement, the bind methods
 * convert QVariants into SQLite types, and step() advances it and records the outcome for error(),
 * changedRows() and next(). m_executed marks a statement that has stepped, so that the next
 * binding or exec() resets it first. m_keptBlobs owns bytes that SQLite reads in place, so its
 * entries must outlive their bindings.
 */
#include "persistor/SqlQuery.h"

#include "persistor/PersistorLogging.h"
#include "persistor/SqlUtils.h"

#include <QDateTime>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <string>

namespace dwel::persistor {

SqlQuery::SqlQuery(PersistorDatabase *database, QObject *parent)
    : QObject(parent), m_database(database)
{
    // A null database is accepted: the query then has no connection and prepare() fails. Otherwise
    // it stays registered until the destructor removes it.
    if (m_database)
        m_database->addQuery(this);
}

SqlQuery::SqlQuery(const PersistorDatabasePtr &database, QObject *parent)
    : SqlQuery(database.data(), parent)
{ }

SqlQuery::SqlQuery(const QString &sql, const PersistorDatabasePtr &database, QObject *parent)
    : SqlQuery(database, parent)
{
    prepare(sql);
    // The result of prepare() is not tested: after a failure there is no statement, and exec()
    // leaves the compile error in place for error().
    exec();
}

SqlQuery::~SqlQuery()
{
    close();
    // The QPointer turns null when the connection object is destroyed first; there is nothing to
    // unregister from then.
    if (m_database)
        m_database->removeQuery(this);
}

bool SqlQuery::prepare(const QString &sql)
{
    return prepareStatement(sql, false);
}

bool SqlQuery::prepareCached(const QString &sql)
{
    return prepareStatement(sql, true);
}

bool SqlQuery::prepareStatement(const QString &sql, bool cached)
{
    // The old statement goes first, so after a failure below later bindings return early instead
    // of reaching the previous SQL.
    close();
    m_sql = sql;
    m_lastStep = -1;
    if (!m_database || !m_database->isOpen()) {
        qCCritical(LC).noquote() << "prepare: Invalid database to query:" << sql;
        m_error = SqlError(-1, QStringLiteral("Unknown database error"));
        return false;
    }
    try {
        if (cached) {
            // Statement and name positions come together, so names looked up by an earlier query
            // of the same text need no second search.
            auto kept = m_database->cachedStatement(sql);
            m_statement = std::move(kept.statement);
            m_positions = std::move(kept.positions);
        } else {
            m_statement = std::make_shared<SQLite::Statement>(*m_database->connection(),
                                                              sql.toUtf8().constData());
            m_positions = std::make_shared<QHash<QString, int>>();
        }
    } catch (const SQLite::Exception &error) {
        m_error = SqlError(error.getErrorCode(), QString::fromUtf8(error.what()));
        return false;
    } catch (const std::exception &error) {
        // An exception from outside SQLite carries no result code, so the general SQLITE_ERROR is
        // used. SQLite::Exception derives from std::exception and has to be caught before it.
        m_error = SqlError(SQLITE_ERROR, QString::fromUtf8(error.what()));
        return false;
    }
    m_error = SqlError();
    return true;
}

void SqlQuery::close()
{
    if (m_statement) {
        // A kept statement must hold neither a read snapshot nor pointers to our blobs.
        m_statement->tryReset();
        clearBindings();
        m_statement.reset();
    }
    m_keptBlobs.clear();
    m_positions.reset();
    onResetted();
}

void SqlQuery::bindValue(int position, const QVariant &value, QMetaType::Type type)
{
    if (!m_statement)
        return;
    // SQLite refuses bindings on a statement that has stepped and was not reset. A reset keeps the
    // earlier bindings, so a repeated run needs to bind just the positions that change.
    checkShouldReset();
    try {
        bindTyped(position, value, type);
    } catch (const std::exception &error) {
        qCWarning(LC).noquote() << "bindValue: Failed to bind position" << position << "of" << m_sql
                                << error.what();
    }
}

void SqlQuery::bindUncopied(int position, const QByteArray &bytes, bool text)
{
    if (!m_statement)
        return;
    checkShouldReset();
    // SQLite binds NULL for a null blob pointer, so a null array is passed as an empty literal
    // instead.
    const char *data = bytes.isNull() ? "" : bytes.constData();
    try {
        if (text)
            // Read up to the terminating NUL, which every QByteArray keeps.
            m_statement->bindNoCopy(position, data);
        else
            m_statement->bindNoCopy(position, data, int(bytes.size()));
    } catch (const std::exception &error) {
        qCWarning(LC).noquote() << "bindValue: Failed to bind position" << position << "of" << m_sql
                                << error.what();
    }
}

void SqlQuery::bindTyped(int position, const QVariant &value, QMetaType::Type type)
{
    // Tested before the type, so a null QString binds NULL even when type asks for text, while an
    // empty QString that is not null binds as empty text.
    if (utils::isVariantNull(value)) {
        m_statement->bind(position);
        return;
    }
    // A given type wins over the value's own: the integer 42 with type QString is bound as the
    // text 42.
    switch (type != QMetaType::UnknownType ? int(type) : value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Void:
        m_statement->bind(position);
        break;
    case QMetaType::Bool:
        m_statement->bind(position, int32_t(value.toBool() ? 1 : 0));
        break;
    case QMetaType::Int:
    case QMetaType::Short:
        m_statement->bind(position, int32_t(value.toInt()));
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
        // Widened to 64 bits, since 3000000000 fits an unsigned int but not a signed 32-bit one.
        m_statement->bind(position, int64_t(value.toUInt()));
        break;
    case QMetaType::LongLong:
    case QMetaType::Long:
        m_statement->bind(position, int64_t(value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        m_statement->bind(position, value.toDouble());
        break;
    case QMetaType::QString: {
        // With a NUL inside, as in the five bytes a, b, NUL, c, d, the length has to be passed
        // along, or SQLite would keep just two.
        const QByteArray text = value.toString().toUtf8();
        // Copied by SQLite up to the terminating NUL, unless the text holds one itself.
        if (!text.contains('\0'))
            m_statement->bind(position, text.constData());
        else
            m_statement->bind(position, std::string(text.constData(), size_t(text.size())));
        break;
    }
    case QMetaType::QByteArray: {
        // The hash holds its own reference to the bytes, because the QVariant may be gone before
        // the statement steps. When the hash grows it moves the QByteArray handles but not the
        // heap bytes SQLite points to.
        const QByteArray &bytes = *m_keptBlobs.insert(position, value.toByteArray());
        m_statement->bindNoCopy(position, bytes.constData(), int(bytes.size()));
        break;
    }
    case QMetaType::QDateTime:
        // Stored as milliseconds since the start of 1970 UTC, so one second later is 1000. A value
        // of another type bound as QDateTime is taken to be such a count already.
        m_statement->bind(position,
                          int64_t(value.typeId() == QMetaType::QDateTime
                                      ? value.toDateTime().toMSecsSinceEpoch()
                                      : value.toLongLong()));
        break;
    default:
        qCCritical(LC).noquote() << "bindValue: Unsupported QVariant type:"
                                 << (type != QMetaType::UnknownType ? int(type) : value.typeId())
                                 << utils::describeValue(value);
        break;
    }
}

void SqlQuery::bindValue(const QString &name, const QVariant &value, QMetaType::Type type)
{
    const int position = getBindPosition(name);
    // SQLite numbers parameters from 1, which leaves 0 for an unknown name. Callers may therefore
    // pass more values than the SQL uses.
    if (position > 0)
        bindValue(position, value, type);
    else
        qCDebug(LC_BIND).noquote() << "bind: Skip unknown" << name << utils::describeValue(value);
}

void SqlQuery::bindValues(const QMap<QString, QVariant> &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        bindValue(it.key(), it.value());
        qCDebug(LC_BIND).noquote() << "bind:" << it.key() << utils::describeValue(it.value());
    }
}

int SqlQuery::getBindPosition(const QString &name)
{
    if (!m_statement)
        return 0;
    // An unknown name is remembered too, with position 0, so asking for it again does not search
    // the statement.
    auto it = m_positions->constFind(name);
    if (it == m_positions->constEnd())
        it = m_positions->insert(name, m_statement->getIndex(name.toUtf8().constData()));
    return *it;
}

void SqlQuery::clearBindings()
{
    if (m_statement) {
        try {
            m_statement->clearBindings();
        } catch (const std::exception &error) {
            qCWarning(LC).noquote() << "clearBindings:" << m_sql << error.what();
        }
    }
    // Comes after the statement has dropped its pointers, since this can free the bytes.
    m_keptBlobs.clear();
}

int SqlQuery::reset()
{
    // SQLite's reset repeats the error of the last step if that step failed, so a nonzero result
    // need not mean that the reset itself went wrong.
    const int result = m_statement ? m_statement->tryReset() : SQLITE_MISUSE;
    onResetted();
    return result;
}

void SqlQuery::checkShouldReset()
{
    if (m_executed)
        reset();
}

void SqlQuery::onResetted()
{
    m_executed = false;
    m_rowCursor = 0;
}

bool SqlQuery::exec()
{
    if (!m_statement) {
        // An error left by prepare() says more than the missing statement does, so it is kept.
        if (!m_error.isError())
            m_error = SqlError(SQLITE_MISUSE, QStringLiteral("No statement prepared"));
        m_changedRows = 0;
        return false;
    }
    checkShouldReset();
    return step();
}

bool SqlQuery::exec(const QString &sql)
{
    prepare(sql);
    return exec();
}

bool SqlQuery::execVerbose(const QString &sql, const QString &errorText, bool critical)
{
    // An empty sql keeps the prepared statement and its bindings. A failed prepare() needs no test
    // here, as exec() then returns false with its error.
    if (!sql.isEmpty())
        prepare(sql);
    if (exec())
        return true;
    if (critical)
        qCCritical(LC).noquote() << errorText + m_error.toString();
    else
        qCDebug(LC).noquote() << errorText + m_error.toString();
    return false;
}

bool SqlQuery::step()
{
    m_lastStep = m_statement->tryExecuteStep();
    m_executed = true;
    // Judges by m_lastStep, set above, and takes a failure's message from the connection at once,
    // before another call there can replace it.
    const bool ok = checkExecResult();
    // A statement has changed rows once it is done; a row of a result changes none.
    m_changedRows = ok && m_lastStep == SQLITE_DONE ? m_database->numRowsAffected() : 0;
    return ok;
}

bool SqlQuery::checkExecResult()
{
    if (!hasError()) {
        m_error = SqlError();
        return true;
    }
    if (m_statement && m_database)
        m_error = m_database->lastError();
    return false;
}

bool SqlQuery::hasError() const
{
    // The initial -1 equals neither code, so a query that has not stepped counts as failed.
    return m_lastStep != SQLITE_ROW && m_lastStep != SQLITE_DONE;
}

bool SqlQuery::next()
{
    if (!m_statement)
        return false;
    // exec() has already stepped onto the first row, so the first call just reports it. With two
    // rows, the second call steps to row two, the third steps to the end and returns false, and a
    // fourth returns false without stepping, which would start the statement over.
    if (m_rowCursor++ > 0) {
        if (!m_statement->hasRow())
            return false;
        step();
    }
    return m_statement->hasRow();
}

QVariant SqlQuery::value(int column) const
{
    if (!m_statement || !m_statement->hasRow() || column < 0 || column >= getColumnCount())
        return {};
    try {
        const SQLite::Column cell = m_statement->getColumn(column);
        switch (cell.getType()) {
        case SQLITE_INTEGER:
            return qlonglong(cell.getInt64());
        case SQLITE_FLOAT:
            return cell.getDouble();
        case SQLITE_TEXT: {
            // Fetched before its length, so that the byte count is that of the UTF-8 form; with
            // the count, a NUL inside does not cut the text.
            const char *text = cell.getText();
            return QString::fromUtf8(text, cell.getBytes());
        }
        case SQLITE_BLOB: {
            const char *bytes = static_cast<const char *>(cell.getBlob());
            const int size = cell.getBytes();
            // SQLite gives a null pointer for a blob of no bytes. The result is then an empty
            // array that is not null, distinct from the invalid value of a NULL column.
            return bytes ? QByteArray(bytes, size) : QByteArray("");
        }
        default:
            return {};
        }
    } catch (const std::exception &error) {
        qCWarning(LC).noquote() << "value: Failed to read column" << column << "of" << m_sql
                                << error.what();
        return {};
    }
}

QByteArrayView SqlQuery::bytes(int column) const
{
    if (!m_statement || !m_statement->hasRow() || column < 0 || column >= getColumnCount())
        return {};
    try {
        const SQLite::Column cell = m_statement->getColumn(column);
        // The blob before its size: SQLite sizes the form it last gave.
        const auto *data = static_cast<const char *>(cell.getBlob());
        return QByteArrayView(data, cell.getBytes());
    } catch (const std::exception &error) {
        qCWarning(LC).noquote() << "bytes: Failed to read column" << column << "of" << m_sql
                                << error.what();
        return {};
    }
}

qint64 SqlQuery::integer(int column) const
{
    if (!m_statement || !m_statement->hasRow() || column < 0 || column >= getColumnCount())
        return 0;
    try {
        // SQLite converts while reading: the text 12abc gives 12.
        return m_statement->getColumn(column).getInt64();
    } catch (const std::exception &error) {
        qCWarning(LC).noquote() << "integer: Failed to read column" << column << "of" << m_sql
                                << error.what();
        return 0;
    }
}

QVariant SqlQuery::value(const QString &columnName) const
{
    // An unknown name gives -1, which value(int) rejects, so the result is an invalid QVariant.
    return value(getColumnIndex(columnName));
}

int SqlQuery::getColumnCount() const
{
    return m_statement ? m_statement->getColumnCount() : 0;
}

int SqlQuery::getColumnIndex(const QString &columnName) const
{
    if (!m_statement)
        return -1;
    try {
        return m_statement->getColumnIndex(columnName.toUtf8().constData());
    } catch (const std::exception &) {
        return -1;
    }
}

QString SqlQuery::getColumnName(int column) const
{
    if (!m_statement)
        return {};
    try {
        return QString::fromUtf8(m_statement->getColumnName(column));
    } catch (const std::exception &) {
        return {};
    }
}

QVariant SqlQuery::lastInsertId() const
{
    // Asked of the connection, not of this statement, so read it before another query inserts
    // there.
    return qlonglong(m_database ? m_database->getLastInsertRowid() : 0);
}

} // namespace dwel::persistor
