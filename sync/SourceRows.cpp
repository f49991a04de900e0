/*
 * Prepares one SQLite statement and reads its rows by column name. The constructor builds the SQL,
 * prepares it and checks that the named columns are in the result. Then next() moves from row to
 * row, and the readers turn a name into a position with index(), ask type() what this row stores
 * there and convert that. A failure leaves m_ok false, after which next() gives no more rows.
 * Before the first row and after the last one m_hasRow is false, so columns read as NULL.
 */
#include "sync/SourceRows.h"

#include "sync/SyncLogging.h"

#include <QRegularExpression>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace vorlane {

SourceRows::SourceRows(const dwel::persistor::PersistorDatabasePtr &db, const QString &format,
                       const QStringList &columns)
{
    // With "SELECT %1 FROM messages m" and the columns "m.id" and "m.body AS text" this gives
    // "SELECT m.id, m.body AS text FROM messages m".
    const QString sql
        = format.contains(QLatin1String("%1")) ? format.arg(columns.join(u", ")) : format;
    // The word after the first FROM only names the table in warnings; it is empty when nothing
    // matches, and the match is case-sensitive.
    static const QRegularExpression fromTable(QStringLiteral("FROM\\s+(\\w+)"));
    m_table = fromTable.match(sql).captured(1);
    SQLite::Database *connection = db ? db->connection() : nullptr;
    if (!connection) {
        qCWarning(lcSync) << "importDatabase"
                          << "query failed on" << m_table << "(the database is not open)";
        return;
    }
    m_connection = connection->getHandle();
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_connection, utf8.constData(), int(utf8.size()), &m_statement, nullptr)
        != SQLITE_OK) {
        qCWarning(lcSync) << "importDatabase"
                          << "query failed on" << m_table << errorText();
        // The member is null afterwards, so the destructor has nothing left to finalize.
        sqlite3_finalize(std::exchange(m_statement, nullptr));
        return;
    }
    for (const QString &column : columns) {
        // The result carries the alias or, without one, the bare column name: "m.body AS text" is
        // looked up as "text" and "m.id" as "id". The lookup works before the first step and also
        // fills m_indexes for the readers.
        const QString name = column.section(QLatin1String(" AS "), -1).section(u'.', -1);
        if (index(name) < 0) {
            qCWarning(lcSync) << "importDatabase"
                              << "missing column" << name << "of" << m_table;
            return;
        }
    }
    m_ok = true;
}

SourceRows::~SourceRows()
{
    // A constructor that stopped early leaves a null statement, which SQLite accepts here.
    sqlite3_finalize(m_statement);
}

// Callers loop until the first false and then ask ok(), which tells the end of the rows from a
// failed step.
bool SourceRows::next()
{
    if (!m_ok)
        return false;
    const int step = sqlite3_step(m_statement);
    // Set before the result is judged, so that after the end or a failure the readers no longer
    // touch the statement's columns.
    m_hasRow = step == SQLITE_ROW;
    if (m_hasRow || step == SQLITE_DONE)
        return m_hasRow;
    qCWarning(lcSync) << "importDatabase"
                      << "reading failed on" << m_table << errorText();
    m_ok = false;
    return false;
}

QString SourceRows::errorText() const
{
    // SQLite keeps the error per connection, so this has to be read right after the failed call,
    // before another one on the same connection replaces it.
    return QStringLiteral("(%1) %2")
        .arg(sqlite3_extended_errcode(m_connection))
        .arg(QString::fromUtf8(sqlite3_errmsg(m_connection)));
}

int SourceRows::index(const QString &column) const
{
    // The stages name columns by literals, the same characters at every row: their address finds
    // the position without hashing the name. The entry holds the name it was made for, so no
    // other text comes to that address meanwhile, and a name of that address and size is it.
    const auto known = m_literalIndexes.constFind(column.constData());
    if (known != m_literalIndexes.cend() && known->first.size() == column.size())
        return known->second;
    auto found = m_indexes.constFind(column);
    if (found == m_indexes.cend()) {
        // The comparison is exact, including case. A name that is not found is cached as -1 as
        // well, so it is searched for only once.
        int position = -1;
        const QByteArray name = column.toUtf8();
        for (int i = 0, count = sqlite3_column_count(m_statement); i < count; ++i) {
            if (name == sqlite3_column_name(m_statement, i)) {
                position = i;
                break;
            }
        }
        found = m_indexes.insert(column, position);
    }
    // Each distinct address adds an entry, so names built anew at every row would make this hash
    // grow; literals keep it small.
    m_literalIndexes.insert(column.constData(), {column, *found});
    return *found;
}

int SourceRows::type(int index) const
{
    // The one guard of the readers: a missing column (-1) or the lack of a current row becomes
    // SQLITE_NULL here, and SQLite is not asked for a column it cannot give.
    return m_hasRow && index >= 0 ? sqlite3_column_type(m_statement, index) : SQLITE_NULL;
}

QString SourceRows::text(int index) const
{
    switch (type(index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_TEXT:
        // The text before its size: SQLite sizes the form it last gave.
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index)),
            sqlite3_column_bytes(m_statement, index));
    default:
        // Numbers and blobs go through value(), which in turn sends texts back to text(). Each
        // handles the types the other passes on, so the two do not call each other endlessly.
        return value(index).toString();
    }
}

QVariant SourceRows::value(int index) const
{
    switch (type(index)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, index);
    case SQLITE_TEXT:
        return text(index);
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, index));
        // SQLite gives a null pointer for a blob of zero length. The empty literal keeps it a
        // non-null QByteArray, distinct from a NULL column.
        return data ? QByteArray(data, sqlite3_column_bytes(m_statement, index)) : QByteArray("");
    }
    default:
        return {};
    }
}

QString SourceRows::text(const QString &column) const
{
    return text(index(column));
}

QByteArray SourceRows::utf8(const QString &column) const
{
    const int at = index(column);
    if (type(at) != SQLITE_TEXT)
        return text(at).toUtf8();
    // No bytes are copied here; a caller that keeps the value beyond the current row has to make
    // its own copy.
    return QByteArray::fromRawData(
        reinterpret_cast<const char *>(sqlite3_column_text(m_statement, at)),
        sqlite3_column_bytes(m_statement, at));
}

qint64 SourceRows::integer(const QString &column) const
{
    const int at = index(column);
    // Other types convert leniently: the text "12" reads as 12 and "abc" as 0. Use readInteger()
    // where that difference matters.
    return type(at) == SQLITE_INTEGER ? sqlite3_column_int64(m_statement, at)
                                      : value(at).toLongLong();
}

// Unlike integer(), tells a stored 0 from a value that is no integer. The caller must look at the
// return value before it uses *out.
bool SourceRows::readInteger(const QString &column, qint64 *out, bool allowNull) const
{
    const int at = index(column);
    switch (type(at)) {
    case SQLITE_INTEGER:
        *out = sqlite3_column_int64(m_statement, at);
        return true;
    case SQLITE_FLOAT: {
        // Only a whole number within the range of an integer reads.
        const double real = sqlite3_column_double(m_statement, at);
        // The bounds lie just inside the range of qint64 (about 9.22e18), so the cast below is
        // defined. A real outside them leaves *out as it was.
        if (!(real > -9.2e18 && real < 9.2e18))
            return false;
        *out = qint64(real);
        // Converting back shows a lost fraction: 3.0 gives 3 and true, while 3.5 also leaves 3 in
        // *out but gives false.
        return double(*out) == real;
    }
    case SQLITE_NULL:
        *out = 0;
        return allowNull;
    default:
        break;
    }
    // SQLite keeps what a column of another affinity was given: digits stored as text read.
    bool ok = false;
    *out = text(at).toLongLong(&ok);
    if (!ok)
        *out = 0;
    return ok;
}

bool SourceRows::boolean(const QString &column) const
{
    const int at = index(column);
    // By QVariant's rules the texts "0", "false" and "" are false, and other texts are true.
    return type(at) == SQLITE_INTEGER ? sqlite3_column_int64(m_statement, at) != 0
                                      : value(at).toBool();
}

QByteArray SourceRows::bytes(const QString &column) const
{
    return value(index(column)).toByteArray();
}

bool SourceRows::isNull(const QString &column) const
{
    // Also true for a column the result does not have and when there is no current row.
    return type(index(column)) == SQLITE_NULL;
}

} // namespace vorlane
