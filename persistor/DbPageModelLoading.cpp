// Loading the window and its pages, and the tests for records beyond either end.
#include "persistor/DbPageModel.h"

#include "persistor/ConditionUtil.h"
#include "persistor/PersistorUtils.h"

#include <algorithm>
#include <cmath>

namespace dwel::persistor {

void DbPageModel::getRows(const Condition &filterCondition, const QVariant &fromId, bool reversed)
{
    m_state = STATE_ACTIVE;
    m_filterCondition = filterCondition;
    setReversed(reversed);
    resetModel(REASON_GET_ROWS, fromId);
}

void DbPageModel::getRows(const Condition &filterCondition, const QVariant &fromId)
{
    getRows(filterCondition, fromId, false);
}

void DbPageModel::getRows(const Condition &filterCondition)
{
    getRows(filterCondition, QVariant());
}

void DbPageModel::getRows()
{
    getRows(Condition());
}

void DbPageModel::fetchMore(ScrollDirection direction, double rangeRatio)
{
    const bool backward = direction == BACKWARD;
    if (!(backward ? m_canFetchMoreBackwards : m_canFetchMoreForwards)) {
        emit sendRows(KEEP_ALL, REASON_FETCH_MORE, 0, {}, backward && m_canFetchMoreForwards,
                      !backward && m_canFetchMoreBackwards);
        return;
    }
    // A page needs an edge to continue from; an empty window that has more is reloaded.
    if (m_rangeRecords.isEmpty()) {
        resetModel(REASON_OTHER, QVariant());
        return;
    }
    const PersistableObjectPtr edge = utils::getEdgeRecord(m_rangeRecords, backward);
    int count = int(std::min(double(m_rangeSize), std::floor(m_rangeSize * rangeRatio)));
    if (count <= 0)
        count = 1;
    const PersistableObjectPtrVector loaded = loadFromRecord(edge, count, false, backward);
    if (loaded.isEmpty()) {
        resetModel(REASON_OTHER, QVariant());
        return;
    }
    const QList<QString> ids = persistableObjectIdValues(loaded);
    removeRangeRows(REASON_FETCH_MORE, ids);
    processFetchMore(REASON_FETCH_MORE, loaded, ids, edge, backward);
}

void DbPageModel::fetchMore(ScrollDirection direction)
{
    fetchMore(direction, 0.5);
}

void DbPageModel::resetModel(InsertReason reason, const QVariant &fromId)
{
    updateFirstLastRecords();
    PersistableObjectPtrVector rows;
    PersistableObjectPtr record;
    int index = -1;
    if (!fromId.isNull()) {
        record = loadAnchor(fromId);
        if (record)
            rows = loadAroundRecord(record, m_rangeSize, index);
    }
    if (!record && m_firstRecord) {
        const PersistableObjectPtr anchor = m_reversed ? m_lastRecord : m_firstRecord;
        rows = loadFromRecord(anchor, m_rangeSize, true, m_reversed);
    }
    if (!validateGetRowsRange(rows, record, index))
        return;
    setRangeRecords(rows);
    updateCanFetchMore();
    emit sendRows(RESET, reason, 0, m_rangeRecords, m_canFetchMoreForwards,
                  m_canFetchMoreBackwards);
}

PersistableObjectPtr DbPageModel::loadAnchor(const QVariant &id) const
{
    if (!m_persistor)
        return {};
    if (!m_filterCondition.isValid())
        return loadById(id);
    // A record outside the filter cannot anchor the window: it would not be in it.
    const Condition byId
        = ConditionUtil::make(m_persistor->idField().name(), id, ConditionUtil::Equal);
    return loadRecord(ConditionUtil::unionAll({&byId, &m_filterCondition}, ConditionUtil::And), {});
}

void DbPageModel::processFetchMore(InsertReason reason, const PersistableObjectPtrVector &loaded,
                                   const QList<QString> &ids, const PersistableObjectPtr &edge,
                                   bool backward)
{
    const PersistableObjectPtrVector merged
        = utils::unionPersistableRecords(m_rangeRecords, loaded, m_rangeSize, backward);
    if (!validateFetchMoreRange(merged, edge, backward))
        return;
    // merged is a run of the window followed or preceded by loaded: only the trimmed rows and the
    // new ones touch the id map.
    const int kept = int(merged.size() - loaded.size());
    if (backward) {
        removeRangeRecords(kept, rowCount() - kept);
        prependRangeRecords(loaded, ids);
    } else {
        removeRangeRecords(0, rowCount() - kept);
        appendRangeRecords(loaded, ids);
    }
    updateCanFetchMore();
    emitSendRows(backward ? KEEP_PREPEND : KEEP_APPEND, reason, loaded);
}

void DbPageModel::emitSendRows(InsertMode mode, InsertReason reason,
                               const PersistableObjectPtrVector &records)
{
    const int keepCount = mode == KEEP_ALL ? 0 : rowCount() - int(records.size());
    emit sendRows(mode, reason, keepCount, records, m_canFetchMoreForwards,
                  m_canFetchMoreBackwards);
}

PersistableObjectPtr DbPageModel::loadById(const QVariant &id) const
{
    const PersistorPtr persistor = m_persistor;
    return persistor ? persistor->loadById(id) : PersistableObjectPtr();
}

PersistableObjectPtrVector DbPageModel::loadRecords(const Condition &condition,
                                                    const QList<OrderedColumn> &columns, int limit,
                                                    bool reverse) const
{
    const PersistorPtr persistor = m_persistor;
    if (!persistor)
        return {};
    PersistableObjectPtrVector records = persistor->load(condition, columns, limit, -1);
    if (reverse)
        std::reverse(records.begin(), records.end());
    return records;
}

PersistableObjectPtr DbPageModel::loadRecord(const Condition &condition,
                                             const QList<OrderedColumn> &columns) const
{
    const PersistableObjectPtrVector records = loadRecords(condition, columns, 1, false);
    return records.isEmpty() ? PersistableObjectPtr() : records.first();
}

PersistableObjectPtrVector DbPageModel::loadFromRecord(const PersistableObjectPtr &anchor,
                                                       int count, bool inclusive,
                                                       bool backwards) const
{
    if (!m_persistor || !anchor || count <= 0)
        return {};
    const QList<OrderedColumn> &columns = backwards ? m_reversedOrderedColumns : m_orderedColumns;
    const Condition condition = m_persistor->makeConditionByOrderedColumns(
        anchor, m_filterCondition, columns, inclusive, false);
    return loadRecords(condition, columns, count, backwards);
}

PersistableObjectPtrVector DbPageModel::loadAroundRecord(const PersistableObjectPtr &record,
                                                         int size, int &index) const
{
    const bool reversed = m_reversed;
    PersistableObjectPtrVector before = loadFromRecord(record, size / 2, false, !reversed);
    const int rest = size - int(before.size());
    const PersistableObjectPtrVector after = loadFromRecord(record, rest, true, reversed);
    const int missing = rest - int(after.size());
    if (missing > 0 && !before.isEmpty()) {
        const PersistableObjectPtr far = reversed ? before.last() : before.first();
        const PersistableObjectPtrVector more = loadFromRecord(far, missing, false, !reversed);
        if (!more.isEmpty())
            before = utils::unionPersistableRecords(before, more, !reversed);
    }
    index = reversed ? int(after.size()) - 1 : int(before.size());
    return utils::unionPersistableRecords(before, after, reversed);
}

int DbPageModel::compare(const PersistableObjectPtr &a, const PersistableObjectPtr &b) const
{
    return m_persistor->compareObjectsByOrder(a, b, m_orderedColumns);
}

bool DbPageModel::hasMoreBeyond(const PersistableObjectPtr &end,
                                const PersistableObjectPtr &edge) const
{
    // The same record, even as an older copy whose key has changed since, is no more.
    if (!end || persistableObjectIdValue(end) == persistableObjectIdValue(edge))
        return false;
    return compare(end, edge) != 0;
}

bool DbPageModel::refreshEdges(bool beforeRange, bool afterRange)
{
    const bool forwards = m_canFetchMoreForwards;
    const bool backwards = m_canFetchMoreBackwards;
    if (beforeRange) {
        updateFirstRecord();
        updateCanFetchMoreBackwards();
    }
    if (afterRange) {
        updateLastRecord();
        updateCanFetchMoreForwards();
    }
    return forwards != m_canFetchMoreForwards || backwards != m_canFetchMoreBackwards;
}

void DbPageModel::updateFirstRecord()
{
    m_firstRecord = loadRecord(m_filterCondition, m_orderedColumns);
}

void DbPageModel::updateLastRecord()
{
    m_lastRecord = loadRecord(m_filterCondition, m_reversedOrderedColumns);
}

void DbPageModel::updateFirstLastRecords()
{
    const QByteArray stamp = m_persistor ? m_persistor->database()->changeStamp() : QByteArray();
    const QByteArray key = endsKey();
    if (!stamp.isEmpty() && stamp == m_endsStamp && key == m_endsKey)
        return;
    updateFirstRecord();
    if (m_firstRecord)
        updateLastRecord();
    else
        m_lastRecord.reset();
    m_endsStamp = stamp;
    m_endsKey = key;
}

QByteArray DbPageModel::endsKey() const
{
    QMap<QString, QVariant> bindings;
    QString key = m_filterCondition.toString(&bindings);
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it)
        key += u'\n' + it.key() + u'=' + it.value().toString();
    for (const OrderedColumn &column : m_orderedColumns)
        key += u'\n' + column.name() + (column.order() == OrderedColumn::Desc ? u'-' : u'+');
    key += m_reversed ? u'r' : u'f';
    return m_persistor ? QByteArray::number(quintptr(m_persistor.data())) + key.toUtf8()
                       : QByteArray();
}

void DbPageModel::updateCanFetchMore()
{
    updateCanFetchMoreForwards();
    updateCanFetchMoreBackwards();
}

void DbPageModel::updateCanFetchMoreForwards()
{
    if (!m_rangeRecords.isEmpty())
        setCanFetchMoreForwards(hasMoreBeyond(m_lastRecord, m_rangeRecords.last()));
    else
        setCanFetchMoreForwards(!m_reversed && m_lastRecord);
}

void DbPageModel::updateCanFetchMoreBackwards()
{
    if (!m_rangeRecords.isEmpty())
        setCanFetchMoreBackwards(hasMoreBeyond(m_firstRecord, m_rangeRecords.first()));
    else
        setCanFetchMoreBackwards(m_reversed && m_firstRecord);
}

} // namespace dwel::persistor
