#include "sync/SourceRows.h"

#include "sync/SyncLogging.h"

#include <QRegularExpression>

namespace vorlane {

SourceRows::SourceRows(const dwel::persistor::PersistorDatabasePtr &db, const QString &format,
                       const QStringList &columns)
{
    const QString sql
        = format.contains(QLatin1String("%1")) ? format.arg(columns.join(u", ")) : format;
    static const QRegularExpression fromTable(QStringLiteral("FROM\\s+(\\w+)"));
    m_table = fromTable.match(sql).captured(1);
    m_query = std::make_unique<dwel::persistor::SqlQuery>(sql, db);
    if (m_query->hasError()) {
        qCWarning(lcSync) << "importDatabase"
                          << "query failed on" << m_table << m_query->error().toString();
        return;
    }
    for (const QString &column : columns) {
        const QString name = column.section(QLatin1String(" AS "), -1).section(u'.', -1);
        const int index = m_query->getColumnIndex(name);
        m_indexes.insert(name, index);
        if (index < 0) {
            qCWarning(lcSync) << "importDatabase"
                              << "missing column" << name << "of" << m_table;
            return;
        }
    }
    m_ok = true;
}

bool SourceRows::next()
{
    if (!m_ok)
        return false;
    if (m_query->next())
        return true;
    if (m_query->hasError()) {
        qCWarning(lcSync) << "importDatabase"
                          << "reading failed on" << m_table << m_query->error().toString();
        m_ok = false;
    }
    return false;
}

QVariant SourceRows::value(const QString &column) const
{
    // The stages name columns by literals, the same characters at every row: their address finds
    // the position without hashing the name.
    const auto known = m_literalIndexes.constFind(column.constData());
    if (known != m_literalIndexes.cend() && known->first == column)
        return m_query->value(known->second);
    const auto index = m_indexes.constFind(column);
    if (index == m_indexes.cend())
        return m_query->value(column);
    m_literalIndexes.insert(column.constData(), {column, *index});
    return m_query->value(*index);
}

QString SourceRows::text(const QString &column) const
{
    return value(column).toString();
}

qint64 SourceRows::integer(const QString &column) const
{
    return value(column).toLongLong();
}

bool SourceRows::readInteger(const QString &column, qint64 *out, bool allowNull) const
{
    const QVariant read = value(column);
    switch (read.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        *out = read.toLongLong();
        return true;
    case QMetaType::Double: {
        // Only a whole number within the range of an integer reads.
        const double real = read.toDouble();
        if (!(real > -9.2e18 && real < 9.2e18))
            return false;
        *out = qint64(real);
        return double(*out) == real;
    }
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        *out = 0;
        return allowNull;
    default:
        break;
    }
    if (read.isNull()) {
        *out = 0;
        return allowNull;
    }
    // SQLite keeps what a column of another affinity was given: digits stored as text read.
    bool ok = false;
    *out = read.toString().toLongLong(&ok);
    if (!ok)
        *out = 0;
    return ok;
}

bool SourceRows::boolean(const QString &column) const
{
    return value(column).toBool();
}

QByteArray SourceRows::bytes(const QString &column) const
{
    return value(column).toByteArray();
}

bool SourceRows::isNull(const QString &column) const
{
    const QVariant read = value(column);
    return !read.isValid() || read.isNull();
}

} // namespace vorlane
