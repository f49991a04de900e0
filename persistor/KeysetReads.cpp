/*
 * Builds and runs the paged SELECTs of a window. setup() renders the filter to text and bindings
 * and clears the statement slots; the from... methods pick a shape, statement() writes its SQL
 * into a slot on first use, and read() binds values, steps through the rows and decodes them.
 * Calls before setup() with a persistor return empty rows. One SqlQuery is reused between reads
 * and closed after each, so reads on one object must not overlap.
 */
#include "persistor/KeysetReads.h"

#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"
#include "persistor/SqlUtils.h"

#include "proto/SharedStrings.h"

#include <QScopeGuard>

namespace dwel::persistor {

namespace {

// Parameter names of the statements' own values; those of a rendered filter end in "_binding"
// and a number, so they never meet these.
QString keyName(int column)
{
    return QStringLiteral(":__key") + QString::number(column);
}

const QString kIdName = QStringLiteral(":__id");
const QString kLimitName = QStringLiteral(":__limit");

// Ids of these types are read straight from the row as 64-bit integers. Unsigned 64-bit is not
// listed, so such ids take the QVariant path to text.
bool isInteger(QMetaType::Type type)
{
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt
        || type == QMetaType::Long || type == QMetaType::Short || type == QMetaType::UShort;
}

// Position matters: the same columns in another sequence sort differently and need other
// statements.
bool sameColumns(const QList<OrderedColumn> &a, const QList<OrderedColumn> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).name() != b.at(i).name() || a.at(i).order() != b.at(i).order())
            return false;
    }
    return true;
}

} // namespace

// Defined here, as is the destructor, because the header only forward declares SqlQuery and
// unique_ptr needs the complete type to destroy it.
KeysetReads::KeysetReads() = default;

KeysetReads::~KeysetReads() = default;

void KeysetReads::setup(const PersistorPtr &persistor, const Condition &filter,
                        const QList<OrderedColumn> &columns)
{
    // A derived persistor that narrows its reads makes a new condition each time: its statements
    // are written for every read.
    const Condition narrowed = persistor ? persistor->readCondition(filter) : filter;
    if (persistor == m_persistor && narrowed.sharesTree(m_filter)
        && sameColumns(columns, m_columns))
        return;
    // The query was made for the old persistor's database, so it cannot serve a new one; read()
    // makes another when needed.
    if (persistor != m_persistor)
        m_query.reset();
    m_persistor = persistor;
    m_filter = narrowed;
    m_columns = columns;
    m_keyNames.clear();
    for (int i = 0; i < int(columns.size()); ++i)
        m_keyNames.append(keyName(i));
    m_integerIds = persistor && isInteger(persistor->idField().valueType());
    // A unique last column leaves no two rows with equal keys, so read() need not decode the row
    // past the limit.
    m_uniqueOrder = persistor && !columns.isEmpty() && persistor->hasField(columns.last().name())
        && persistor->field(columns.last().name()).isUniqueIndex();
    // Text and bindings must come from the same rendering, since the text refers to its values by
    // the names used as keys in the map.
    m_filterBindings.clear();
    m_filterText = narrowed.isValid() ? narrowed.toString(&m_filterBindings) : QString();
    for (QString &statement : m_statements)
        statement.clear();
}

// For columns a ASC, b DESC, read forwards and exclusive, the loop first writes ( b < key1 ), then
// wraps it: ( ( a >= key0 ) AND ( ( a != key0 ) OR ( b < key1 ) ) ). A row with a larger a passes
// whatever its b; one with an equal a must pass the test on b.
QString KeysetReads::keyCondition(bool inclusive, bool backwards, bool byId) const
{
    // As makeConditionByOrderedColumns writes it, from the last column to the first: each
    // earlier column bounds the walk of an index and lets the later ones decide its ties.
    QString result;
    bool strict = !inclusive;
    for (int i = int(m_columns.size()) - 1; i >= 0; --i) {
        const OrderedColumn &column = m_columns.at(i);
        const QString def = m_persistor->orderedColumnDef(column);
        // By id, the key is a subquery on the anchor's row. When no row has the id it yields NULL,
        // the comparisons are not true and nothing is selected.
        const QString key = byId
            ? QStringLiteral("( SELECT %1 FROM %2 WHERE %3 = %4 )")
                  .arg(def, m_persistor->tableName(), m_persistor->idField().escName(), kIdName)
            : keyName(i);
        // Reversing the read flips the column's direction: a DESC column read backwards gives
        // true, thus ">" or ">=".
        const bool forward = (column.order() == OrderedColumn::Asc) != backwards;
        const QString op = forward ? (strict ? QStringLiteral(">") : QStringLiteral(">="))
                                   : (strict ? QStringLiteral("<") : QStringLiteral("<="));
        const QString leaf = QStringLiteral("( %1 %2 %3 )").arg(def, op, key);
        result = result.isEmpty()
            ? leaf
            : QStringLiteral("( %1 AND ( ( %2 != %3 ) OR %4 ) )").arg(leaf, def, key, result);
        // Only the last column may be strict. A strict test on an earlier one would drop the rows
        // that tie with the anchor there and differ in a later column.
        strict = false;
    }
    return result;
}

const QString &KeysetReads::statement(Shape shape, bool backwards)
{
    // Two slots per shape, forwards first: After read backwards is 1 * 2 + 1, slot 3.
    QString &sql = m_statements[size_t(shape) * 2 + (backwards ? 1 : 0)];
    if (!sql.isEmpty())
        return sql;
    QList<QString> conditions;
    if (!m_filterText.isEmpty())
        conditions.append(m_filterText);
    // Without columns the key condition would be an empty string and leave a dangling AND or
    // WHERE.
    if (shape != Start && !m_columns.isEmpty())
        conditions.append(keyCondition(shape != After, backwards, shape == FromId));
    QList<QString> order;
    for (const OrderedColumn &column : std::as_const(m_columns)) {
        // Must flip in step with the operators in keyCondition(), else the limit would cut off the
        // rows nearest the anchor instead of the farthest.
        const bool ascending = (column.order() == OrderedColumn::Asc) != backwards;
        order.append(m_persistor->orderedColumnDef(column)
                     + (ascending ? QLatin1String(" ASC") : QLatin1String(" DESC")));
    }
    const QString id = m_persistor->idField().escName();
    sql = QStringLiteral("SELECT %1, %2").arg(m_persistor->objField().escName(), id);
    // The id compares as the statement compares it, with the column's affinity.
    if (shape == FromId)
        sql += QStringLiteral(", %1 = %2").arg(id, kIdName);
    sql += QLatin1String(" FROM ") + m_persistor->tableName();
    if (!conditions.isEmpty())
        sql += QLatin1String(" WHERE ") + conditions.join(QLatin1String(" AND "));
    if (!order.isEmpty())
        sql += QLatin1String(" ORDER BY ") + order.join(QLatin1String(", "));
    sql += QLatin1String(" LIMIT ") + kLimitName + u';';
    return sql;
}

KeysetReads::Rows KeysetReads::read(const QString &sql, const QVariantList &key, const QVariant &id,
                                    int limit) const
{
    Rows rows;
    // A negative limit is refused here because SQLite takes a negative LIMIT as no limit at all.
    if (!m_persistor || !m_persistor->isInitialized() || limit < 0)
        return rows;
    qCDebug(LC).noquote() << "Database query:" << sql;
    if (!m_query)
        m_query = std::make_unique<SqlQuery>(m_persistor->database());
    SqlQuery &query = *m_query;
    // Released at the end, so that no read holds the connection's snapshot.
    const auto release = qScopeGuard([&query] { query.close(); });
    query.prepareCached(sql);
    query.bindValues(m_filterBindings);
    for (int i = 0; i < int(key.size()); ++i)
        query.bindValue(m_keyNames.at(i), key.at(i));
    // Only the FromId statements contain this parameter.
    if (id.isValid())
        query.bindValue(kIdName, id);
    // A limit of 50 asks for 51 rows; the 51st only sets more and, where the order may tie,
    // beyond.
    query.bindValue(kLimitName, limit + 1);
    if (!query.execVerbose({}, QStringLiteral("loadField Error:")))
        return rows;
    rows.records.reserve(limit);
    rows.ids.reserve(limit);
    // The rows of a read share their repeated string values.
    const QtProtobuf::SharedStrings sharedStrings;
    int read = 0;
    while (query.next()) {
        // Counts rows, not records: a row that does not decode still uses up the limit, so records
        // can hold fewer than limit while more is true.
        if (read++ == limit) {
            rows.more = true;
            if (!m_uniqueOrder)
                rows.beyond = decode(query.bytes(0));
            break;
        }
        PersistableObjectPtr record = decode(query.bytes(0));
        if (!record)
            continue;
        // Only FromId statements select a third column. It is taken from the first row that
        // decodes, so when the anchor's own row is skipped startsAtId stays false.
        if (rows.records.isEmpty() && query.getColumnCount() > 2)
            rows.startsAtId = query.value(2).toBool();
        // Records and ids are appended together, so an index into one fits the other.
        rows.records.append(std::move(record));
        // As the window keeps ids: the text of the value (QVariant::toString).
        rows.ids.append(m_integerIds ? QString::number(query.integer(1))
                                     : query.value(1).toString());
    }
    // next() also ends the loop on a failure, so the rows gathered so far are dropped rather than
    // passed off as the complete result.
    if (query.hasError()) {
        qCCritical(LC).noquote() << QLatin1String("loadField Error:") + query.error().toString();
        return {};
    }
    return rows;
}

PersistableObjectPtr KeysetReads::decode(QByteArrayView object) const
{
    // Decoded where the statement holds the bytes: the parse copies what it keeps.
    PersistableObjectPtr record
        = m_persistor->objectParse(QByteArray::fromRawData(object.data(), object.size()));
    if (!record)
        qCWarning(LC).noquote() << "load: Skipped a row of" << m_persistor->tableName()
                                << "whose object does not decode";
    return record;
}

KeysetReads::Rows KeysetReads::fromStart(bool backwards, int limit)
{
    // Tested before read() does it, because statement() already dereferences the persistor.
    if (!m_persistor)
        return {};
    return read(statement(Start, backwards), {}, {}, limit);
}

KeysetReads::Rows KeysetReads::fromRecord(const PersistableObjectPtr &anchor, bool inclusive,
                                          bool backwards, int limit)
{
    if (!m_persistor || !anchor)
        return {};
    QVariantList key;
    key.reserve(m_columns.size());
    for (const OrderedColumn &column : std::as_const(m_columns)) {
        // As the value was stored: a null one as "" (bindValue), else no row would compare.
        const QVariant value = m_persistor->objectValue(anchor, column.name());
        key.append(utils::isVariantNull(value) ? QVariant(QStringLiteral("")) : value);
    }
    // The key holds one value per column in the order of m_columns, matching the names keyName()
    // numbered in setup().
    return read(statement(inclusive ? From : After, backwards), key, {}, limit);
}

KeysetReads::Rows KeysetReads::fromId(const QVariant &id, bool backwards, int limit)
{
    if (!m_persistor || id.isNull())
        return {};
    return read(statement(FromId, backwards), {}, id, limit);
}

} // namespace dwel::persistor
