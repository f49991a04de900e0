#pragma once

#include "persistor/Condition.h"
#include "persistor/OrderedColumn.h"
#include "persistor/PersistableObject.h"
#include "persistor/Persistor.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>

namespace dwel::persistor {

// The reads of a paged window: the records of one persistor that pass a filter, in the order of
// some columns (reversed for a backwards read), from the start or from a key on, each with its id.
//
// A statement of each shape (from the start; after a record or from it; from the record of an id)
// is written once for a filter and order, with the filter's values bound as it was rendered; each
// read binds only the key, the id and the limit. The read from an id takes the key from the row
// of that id inside the statement, so the anchor of a window costs no read of its own. Keys are
// compared as makeConditionByOrderedColumns compares them, so both select the same rows.
//
// Each read takes one row more than it returns, to tell whether the rows go on (more); that row
// is decoded (beyond) only when the order may tie, its last column not being unique: rows with
// equal keys cannot be paged past. Used on the thread of its persistor; keeps nothing of the
// records it reads.
class SqlQuery;

class KeysetReads
{
public:
    KeysetReads();
    ~KeysetReads();
    KeysetReads(const KeysetReads &) = delete;
    KeysetReads &operator=(const KeysetReads &) = delete;

    struct Rows
    {
        PersistableObjectPtrVector records;
        // The id of each record, as text.
        QList<QString> ids;
        // A read from an id: the first record is the one of that id.
        bool startsAtId = false;
        // Another row follows the last one returned; beyond is that row in an order that may tie.
        bool more = false;
        PersistableObjectPtr beyond;
    };

    // Reads from now on with these; the statements are written again only when one of them is
    // not the one they were written for (a filter counts as the same when it shares its tree).
    // The filter is narrowed as the persistor narrows its reads (Persistor::readCondition).
    void setup(const PersistorPtr &persistor, const Condition &filter,
               const QList<OrderedColumn> &columns);

    // At most limit records (0 tells only whether there are any), in read order: the order's, or
    // its reverse when backwards.
    Rows fromStart(bool backwards, int limit);
    // The records after anchor in read order, from anchor itself when inclusive.
    Rows fromRecord(const PersistableObjectPtr &anchor, bool inclusive, bool backwards, int limit);
    // The records from the row of id on in read order, that row first (startsAtId) when it passes
    // the filter; nothing when no row has that id.
    Rows fromId(const QVariant &id, bool backwards, int limit);

private:
    enum Shape { Start, After, From, FromId, ShapeCount };

    // The statement of the shape, written on first use.
    const QString &statement(Shape shape, bool backwards);
    QString keyCondition(bool inclusive, bool backwards, bool byId) const;
    // Binds the key (values of the columns in order) or the id when given.
    Rows read(const QString &sql, const QVariantList &key, const QVariant &id, int limit) const;
    PersistableObjectPtr decode(QByteArrayView object) const;

    PersistorPtr m_persistor;
    Condition m_filter;
    QList<OrderedColumn> m_columns;
    QList<QString> m_keyNames;
    bool m_uniqueOrder = false;
    bool m_integerIds = false;
    QString m_filterText;
    QMap<QString, QVariant> m_filterBindings;
    // Per shape, forwards and backwards.
    std::array<QString, 2 * ShapeCount> m_statements;
    // The query every read runs through, its statement back with the connection between reads.
    mutable std::unique_ptr<SqlQuery> m_query;
};

} // namespace dwel::persistor
