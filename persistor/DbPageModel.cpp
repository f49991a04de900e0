#include "persistor/DbPageModel.h"

#include "persistor/ConditionUtil.h"
#include "persistor/PersistorUtils.h"

#include <QLoggingCategory>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace dwel::persistor {

namespace {

Q_LOGGING_CATEGORY(LC_PAGE, "dwel.persistor.DbPageModel", QtDebugMsg)

constexpr int defaultRangeSize = 100;

} // namespace

DbPageModel::DbPageModel(QObject *parent) : QObject(parent) { }

DbPageModel::DbPageModel(int rangeSize, const PersistorPtr &persistor, QObject *parent)
    : QObject(parent), m_rangeSize(rangeSize > 0 ? rangeSize : defaultRangeSize),
      m_persistor(persistor)
{
    connectPersistor();
}

DbPageModel::~DbPageModel() = default;

void DbPageModel::setReversed(bool reversed)
{
    if (m_reversed == reversed)
        return;
    m_reversed = reversed;
    emit reversedChanged();
}

void DbPageModel::setRangeSize(int rangeSize)
{
    if (m_rangeSize == rangeSize)
        return;
    m_rangeSize = rangeSize;
    emit rangeSizeChanged();
}

void DbPageModel::setPersistor(const PersistorPtr &persistor)
{
    if (m_persistor == persistor)
        return;
    disconnectPersistor();
    m_persistor = persistor;
    connectPersistor();
    emit persistorChanged();
}

void DbPageModel::setOrderedColumns(const QList<OrderedColumn> &columns)
{
    m_orderedColumns = columns;
    m_reversedOrderedColumns = utils::makeReversedOrderedColumns(columns);
}

void DbPageModel::setFilterCondition(const Condition &condition)
{
    m_filterCondition = condition;
}

void DbPageModel::setState(ModelState state)
{
    m_state = state;
}

void DbPageModel::connectPersistor()
{
    if (!m_persistor)
        return;
    Persistor *persistor = m_persistor.data();
    connect(persistor, &Persistor::inserted, this, &DbPageModel::onRowsInserted);
    connect(persistor, &Persistor::updated, this, &DbPageModel::onRowsUpdated);
    connect(persistor, &Persistor::replacedById, this, &DbPageModel::onRowReplaced);
    connect(persistor, &Persistor::removed, this, &DbPageModel::onRowsRemoved);
    connect(persistor, &Persistor::cleared, this, &DbPageModel::onRowsCleared);
}

void DbPageModel::disconnectPersistor()
{
    if (m_persistor)
        m_persistor->disconnect(this);
}

bool DbPageModel::checkOrderedColumns(const QList<OrderedColumn> &columns) const
{
    if (columns.isEmpty() || !m_persistor || !m_persistor->hasField(columns.last().name()))
        return false;
    return m_persistor->field(columns.last().name()).isUniqueIndex();
}

// Queries.

PersistableObjectPtr DbPageModel::recordById(const QVariant &id, int &index) const
{
    index = recordIndexById(id.toString());
    return index < 0 ? PersistableObjectPtr() : m_rangeRecords.at(index);
}

int DbPageModel::recordIndexById(const QString &id) const
{
    return m_rangeIdIndexMap.value(id, -1);
}

int DbPageModel::recordIndexByObject(const PersistableObjectPtr &record) const
{
    return recordIndexById(persistableObjectIdValue(record));
}

QVariant DbPageModel::persistableObjectIdVariant(const PersistableObjectPtr &record) const
{
    return m_persistor ? m_persistor->objectId(record) : QVariant();
}

QString DbPageModel::persistableObjectIdValue(const PersistableObjectPtr &record) const
{
    return persistableObjectIdVariant(record).toString();
}

QList<QString>
DbPageModel::persistableObjectIdValues(const PersistableObjectPtrVector &records) const
{
    QList<QString> ids;
    ids.reserve(records.size());
    for (const PersistableObjectPtr &record : records)
        ids.append(persistableObjectIdValue(record));
    return ids;
}

Condition DbPageModel::inRangeCondition() const
{
    if (m_rangeRecords.isEmpty() || !m_persistor)
        return {};
    const Condition from = m_persistor->makeConditionByOrderedColumns(
        m_rangeRecords.first(), m_filterCondition, m_orderedColumns, true, false);
    const Condition to = m_persistor->makeConditionByOrderedColumns(
        m_rangeRecords.last(), m_filterCondition, m_reversedOrderedColumns, true, false);
    return ConditionUtil::unionAll({&from, &to}, ConditionUtil::And);
}

void DbPageModel::reportState()
{
    emit sendRows(KEEP_ALL, REASON_OTHER, 0, {}, m_canFetchMoreForwards, m_canFetchMoreBackwards);
}

void DbPageModel::emitSendRows(InsertMode mode, InsertReason reason,
                               const PersistableObjectPtrVector &records)
{
    const int keepCount = mode == KEEP_ALL ? 0 : rowCount() - int(records.size());
    emit sendRows(mode, reason, keepCount, records, m_canFetchMoreForwards,
                  m_canFetchMoreBackwards);
}

void DbPageModel::setCanFetchMoreForwards(bool canFetchMore)
{
    m_canFetchMoreForwards = canFetchMore;
}

void DbPageModel::setCanFetchMoreBackwards(bool canFetchMore)
{
    m_canFetchMoreBackwards = canFetchMore;
}

// Hooks.

bool DbPageModel::validateGetRowsRange(const PersistableObjectPtrVector &records,
                                       const PersistableObjectPtr &record, int index)
{
    Q_UNUSED(records)
    Q_UNUSED(record)
    Q_UNUSED(index)
    return true;
}

bool DbPageModel::validateFetchMoreRange(const PersistableObjectPtrVector &records,
                                         const PersistableObjectPtr &edgeRecord, bool backward)
{
    Q_UNUSED(records)
    Q_UNUSED(edgeRecord)
    Q_UNUSED(backward)
    return true;
}

DbPageModel::InsertReason
DbPageModel::getSpecificInsertReason(InsertReason reason,
                                     const PersistableObjectPtrVector &records) const
{
    Q_UNUSED(records)
    return reason;
}

bool DbPageModel::resetOnRowsInserted()
{
    return false;
}

void DbPageModel::fillRecord(const PersistableObjectPtr &record) const
{
    Q_UNUSED(record)
}

// Loading.

int DbPageModel::compare(const PersistableObjectPtr &a, const PersistableObjectPtr &b) const
{
    return m_persistor->compareObjectsByOrder(a, b, m_orderedColumns);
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
    updateFirstRecord();
    if (m_firstRecord)
        updateLastRecord();
    else
        m_lastRecord.reset();
}

bool DbPageModel::hasMoreBeyond(const PersistableObjectPtr &end,
                                const PersistableObjectPtr &edge) const
{
    // The same record, even as an older copy whose key has changed since, is no more.
    if (!end || persistableObjectIdValue(end) == persistableObjectIdValue(edge))
        return false;
    return compare(end, edge) != 0;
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

void DbPageModel::updateCanFetchMore()
{
    updateCanFetchMoreForwards();
    updateCanFetchMoreBackwards();
}

void DbPageModel::resetModel(InsertReason reason, const QVariant &fromId)
{
    updateFirstLastRecords();
    PersistableObjectPtrVector rows;
    PersistableObjectPtr record;
    int index = -1;
    if (!fromId.isNull()) {
        record = loadById(fromId);
        // A record outside the filter cannot anchor the window: it would not be in it.
        if (record && passingFilter({record}, nullptr).isEmpty())
            record.reset();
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

// Window edits.

void DbPageModel::fillRecords(const PersistableObjectPtrVector &records) const
{
    for (const PersistableObjectPtr &record : records)
        fillRecord(record);
}

void DbPageModel::setRangeRecords(const PersistableObjectPtrVector &records)
{
    fillRecords(records);
    m_rangeRecords = records;
    updateRangeIdIndexMap();
}

void DbPageModel::prependRangeRecords(const PersistableObjectPtrVector &records,
                                      const QList<QString> &ids)
{
    fillRecords(records);
    m_rangeRecords = records + m_rangeRecords;
    const int added = int(records.size());
    for (int &row : m_rangeIdIndexMap)
        row += added;
    for (int row = 0; row < added; ++row)
        m_rangeIdIndexMap.insert(ids.at(row), row);
}

void DbPageModel::appendRangeRecords(const PersistableObjectPtrVector &records,
                                     const QList<QString> &ids)
{
    const int from = rowCount();
    fillRecords(records);
    m_rangeRecords += records;
    for (int row = 0; row < int(records.size()); ++row)
        m_rangeIdIndexMap.insert(ids.at(row), from + row);
}

void DbPageModel::insertRangeRecord(int row, const PersistableObjectPtr &record)
{
    fillRecord(record);
    m_rangeRecords.insert(row, record);
    resetRangeIdIndexMap(row);
}

void DbPageModel::replaceRangeRecord(int row, const PersistableObjectPtr &record,
                                     const QVariant &oldId)
{
    qCDebug(LC_PAGE) << "replaceRangeRecord:" << row
                     << "newId:" << persistableObjectIdVariant(record) << "oldId:" << oldId;
    fillRecord(record);
    m_rangeRecords[row] = record;
    replaceRangeIdIndexMap(record, row, oldId);
}

void DbPageModel::removeRangeRecords(int row, int count)
{
    m_rangeRecords.remove(row, count);
    removeRangeIdIndexMap(row, count);
}

void DbPageModel::clearRangeRecords()
{
    m_rangeRecords.clear();
    m_rangeIdIndexMap.clear();
}

void DbPageModel::setRangeIdIndexMap(const PersistableObjectPtr &record, int row)
{
    const QString id = persistableObjectIdValue(record);
    qCDebug(LC_PAGE).noquote() << "setRangeIdIndexMap:" << id << "index:" << row;
    m_rangeIdIndexMap.insert(id, row);
}

void DbPageModel::resetRangeIdIndexMap(int fromRow)
{
    qCDebug(LC_PAGE) << "resetRangeIdIndexMap:"
                     << "fromIndex:" << fromRow;
    for (int row = fromRow; row < rowCount(); ++row)
        m_rangeIdIndexMap.insert(persistableObjectIdValue(m_rangeRecords.at(row)), row);
}

void DbPageModel::updateRangeIdIndexMap()
{
    m_rangeIdIndexMap.clear();
    m_rangeIdIndexMap.reserve(m_rangeRecords.size());
    for (int row = 0; row < rowCount(); ++row)
        m_rangeIdIndexMap.insert(persistableObjectIdValue(m_rangeRecords.at(row)), row);
}

void DbPageModel::replaceRangeIdIndexMap(const PersistableObjectPtr &record, int row,
                                         const QVariant &oldId)
{
    if (!oldId.isNull()) {
        qCDebug(LC_PAGE) << "replaceRangeIdIndexMap:" << oldId;
        m_rangeIdIndexMap.remove(oldId.toString());
    }
    m_rangeIdIndexMap.insert(persistableObjectIdValue(record), row);
}

void DbPageModel::removeRangeIdIndexMap(int row, int count)
{
    if (count <= 0)
        return;
    qCDebug(LC_PAGE) << "removeRangeIdIndexMap:"
                     << "index:" << row << "count:" << count;
    for (auto it = m_rangeIdIndexMap.begin(); it != m_rangeIdIndexMap.end();) {
        if (it.value() >= row && it.value() < row + count) {
            it = m_rangeIdIndexMap.erase(it);
            continue;
        }
        if (it.value() >= row + count)
            it.value() -= count;
        ++it;
    }
}

int DbPageModel::removeRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int walked = 0;
    int runStart = -1;
    int runLength = 0;
    const auto flush = [&] {
        if (runLength == 0)
            return;
        removeRangeRecords(runStart, runLength);
        emit rowRemoved(runStart, runLength);
        runLength = 0;
    };
    for (const int row : std::as_const(rows)) {
        // Rows of earlier runs are gone by the time this one is removed.
        const int position = row - walked;
        if (runLength > 0 && position != runStart)
            flush();
        if (runLength == 0)
            runStart = position;
        ++runLength;
        ++walked;
    }
    flush();
    return walked;
}

void DbPageModel::removeRangeRows(InsertReason reason, const QList<QString> &ids)
{
    QList<int> rows;
    for (const QString &id : ids) {
        const int row = recordIndexById(id);
        if (row >= 0)
            rows.append(row);
    }
    if (rows.isEmpty())
        return;
    qCDebug(LC_PAGE) << "removeRangeRows:" << reason << "rows:" << rows;
    removeRows(rows);
}

// Following the persistor.

PersistableObjectPtrVector DbPageModel::passingFilter(const PersistableObjectPtrVector &records,
                                                      Persistor::ObjectIdVector *rejected) const
{
    if (!m_filterCondition.isValid() || records.isEmpty() || !m_persistor)
        return records;
    QList<QVariant> ids;
    ids.reserve(records.size());
    for (const PersistableObjectPtr &record : records)
        ids.append(persistableObjectIdVariant(record));
    const Field idField = m_persistor->idField();
    const Condition byIds = ConditionUtil::makeIn(idField.name(), ids, ConditionUtil::In);
    const Condition condition
        = ConditionUtil::unionAll({&byIds, &m_filterCondition}, ConditionUtil::And);
    const QList<QVariant> matching = m_persistor->loadField(idField, condition, {}, -1, -1);
    if (matching.size() == records.size())
        return records;
    QSet<QString> passed;
    for (const QVariant &id : matching)
        passed.insert(id.toString());
    PersistableObjectPtrVector result;
    for (const PersistableObjectPtr &record : records) {
        if (passed.contains(persistableObjectIdValue(record)))
            result.append(record);
        else if (rejected)
            rejected->append(persistableObjectIdVariant(record));
    }
    return result;
}

PersistableObjectPtrVector
DbPageModel::processFilteredRows(const PersistableObjectPtrVector &records)
{
    Persistor::ObjectIdVector rejected;
    const PersistableObjectPtrVector result = passingFilter(records, &rejected);
    if (!rejected.isEmpty())
        processRemovedRows(REASON_ROWS_UPDATED, rejected, true, false);
    return result;
}

void DbPageModel::onRowsInserted(const Persistor::ObjectPtrVector &records)
{
    if (m_state != STATE_ACTIVE)
        return;
    handleInserted(records);
}

void DbPageModel::handleInserted(const PersistableObjectPtrVector &records)
{
    if (resetOnRowsInserted()) {
        resetModel(REASON_OTHER, QVariant());
        return;
    }
    const PersistableObjectPtrVector filtered = processFilteredRows(records);
    if (filtered.isEmpty())
        return;
    qCDebug(LC_PAGE) << "onRowsInserted:" << records.size();
    processInsertedRows(filtered);
}

void DbPageModel::processInsertedRows(const PersistableObjectPtrVector &records)
{
    const bool wasEmpty = m_rangeRecords.isEmpty();
    bool beforeRange = wasEmpty;
    bool afterRange = wasEmpty;
    PersistableObjectPtrVector sorted = records;
    if (sorted.size() > 1)
        m_persistor->sortRecords(sorted, m_orderedColumns);
    const PersistableObjectPtr first = utils::getEdgeRecord(m_rangeRecords, true);
    const PersistableObjectPtr last = utils::getEdgeRecord(m_rangeRecords, false);

    // Records beyond either end, kept to be handed over as a page when that end has room.
    PersistableObjectPtrVector before;
    PersistableObjectPtrVector after;
    QMap<int, PersistableObjectPtr> placedRows;
    for (const PersistableObjectPtr &record : std::as_const(sorted)) {
        if (recordIndexByObject(record) >= 0)
            continue;
        if (!first || compare(record, first) < 0) {
            beforeRange = true;
            before.append(record);
        } else if (!last || compare(record, last) > 0) {
            afterRange = true;
            after.append(record);
        } else {
            const int key = m_persistor->indexInRecords(m_rangeRecords, record, m_orderedColumns)
                + int(placedRows.size());
            placedRows.insert(key, record);
        }
    }

    PersistableObjectPtrVector run;
    int runStart = -1;
    int previousKey = -2;
    for (auto it = placedRows.cbegin(); it != placedRows.cend(); ++it) {
        if (!run.isEmpty() && it.key() != previousKey + 1) {
            emit insertRow(runStart, run);
            run.clear();
        }
        if (run.isEmpty())
            runStart = it.key();
        insertRangeRecord(it.key(), it.value());
        run.append(it.value());
        previousKey = it.key();
    }
    if (!run.isEmpty())
        emit insertRow(runStart, run);

    if (!beforeRange && !afterRange)
        return;
    if (!refreshEdges(beforeRange, afterRange) && !wasEmpty)
        return;
    const InsertReason reason = getSpecificInsertReason(REASON_ROWS_INSERTED, sorted);
    const int room = m_rangeSize - rowCount();
    // An empty window had every record on both sides.
    const PersistableObjectPtrVector &beyond
        = wasEmpty ? sorted : (m_canFetchMoreBackwards ? before : after);
    const int count = std::min(room, int(beyond.size()));
    if (room <= 0 || m_canFetchMoreForwards == m_canFetchMoreBackwards || count <= 0) {
        emit sendRows(KEEP_ALL, reason, 0, {}, m_canFetchMoreForwards, m_canFetchMoreBackwards);
        return;
    }
    const PersistableObjectPtrVector handed
        = m_canFetchMoreBackwards ? beyond.last(count) : beyond.first(count);
    processFetchMore(reason, handed, persistableObjectIdValues(handed),
                     utils::getEdgeRecord(m_rangeRecords, m_canFetchMoreBackwards),
                     m_canFetchMoreBackwards);
}

void DbPageModel::onRowsUpdated(const Persistor::ObjectPtrVector &records, int ctx)
{
    if (m_state != STATE_ACTIVE)
        return;
    if (m_rangeRecords.isEmpty()) {
        handleInserted(records);
        return;
    }
    const PersistableObjectPtrVector filtered = processFilteredRows(records);
    if (filtered.isEmpty())
        return;
    qCDebug(LC_PAGE) << "onRowsUpdated:" << records.size() << ctx;
    processUpdatedRows(filtered, ctx);
}

void DbPageModel::processUpdatedRows(const PersistableObjectPtrVector &records, int ctx)
{
    if (m_rangeRecords.isEmpty()) {
        processInsertedRows(records);
        return;
    }
    const PersistableObjectPtr first = m_rangeRecords.first();
    const PersistableObjectPtr last = m_rangeRecords.last();
    Persistor::ObjectIdVector remove;
    PersistableObjectPtrVector insert;
    bool beforeRange = false;
    bool afterRange = false;
    for (const PersistableObjectPtr &record : records) {
        const bool pre = compare(record, first) < 0;
        const bool post = !pre && compare(record, last) > 0;
        beforeRange = beforeRange || pre;
        afterRange = afterRange || post;
        const int row = recordIndexByObject(record);
        qCDebug(LC_PAGE) << "processUpdatedRows:" << row << persistableObjectIdVariant(record)
                         << "isPreRange:" << pre << "isPostRange:" << post;
        const int lastRow = rowCount() - 1;
        if (row < 0) {
            if (!pre && !post) {
                beforeRange = afterRange = true;
                insert.append(record);
            }
            continue;
        }
        if (pre || post) {
            const bool staysAtEdge = records.size() == 1
                && ((pre && row == 0 && !m_canFetchMoreBackwards)
                    || (post && row == lastRow && !m_canFetchMoreForwards));
            if (!staysAtEdge) {
                remove.append(persistableObjectIdVariant(record));
                continue;
            }
        } else {
            const bool afterPrevious = row == 0 || compare(record, m_rangeRecords.at(row - 1)) > 0;
            const bool beforeNext
                = row == lastRow || compare(record, m_rangeRecords.at(row + 1)) < 0;
            if (!afterPrevious || !beforeNext) {
                remove.append(persistableObjectIdVariant(m_rangeRecords.at(row)));
                insert.append(record);
                continue;
            }
        }
        replaceRangeRecord(row, record, QVariant());
        emit rowChanged(row, record, ctx);
    }

    if (!remove.isEmpty())
        processRemovedRows(REASON_ROWS_UPDATED, remove, remove.size() > insert.size(), beforeRange);
    if (!insert.isEmpty())
        processInsertedRows(insert);
    if (!beforeRange && !afterRange)
        return;
    const bool forwards = m_canFetchMoreForwards;
    const bool backwards = m_canFetchMoreBackwards;
    bool loadedBackwards = false;
    bool loadedForwards = false;
    tryFillRangeRows(loadedBackwards, loadedForwards, m_reversed);
    updateFirstLastRecords();
    updateCanFetchMore();
    if (forwards != m_canFetchMoreForwards || backwards != m_canFetchMoreBackwards)
        emit sendRows(KEEP_ALL, REASON_ROWS_UPDATED, 0, {}, m_canFetchMoreForwards,
                      m_canFetchMoreBackwards);
}

void DbPageModel::onRowReplaced(const Persistor::ObjectPtr &record, const QVariant &oldId)
{
    if (m_state != STATE_ACTIVE)
        return;
    if (m_rangeRecords.isEmpty()) {
        handleInserted({record});
        return;
    }
    if (passingFilter({record}, nullptr).isEmpty()) {
        processRemovedRows(REASON_ROWS_UPDATED, {oldId}, true, false);
        return;
    }
    qCDebug(LC_PAGE) << "onRowReplaced:" << oldId;
    processReplacedRow(record, oldId);
}

void DbPageModel::processReplacedRow(const PersistableObjectPtr &record, const QVariant &oldId)
{
    const int row = recordIndexById(oldId.toString());
    qCDebug(LC_PAGE) << "processReplacedRow:" << oldId << "objIndex:" << row;
    if (row < 0) {
        processUpdatedRows({record}, -1);
        return;
    }
    const int pos = m_persistor->indexInRecords(m_rangeRecords, record, m_orderedColumns);
    const int lastRow = rowCount() - 1;
    // At row 0 the lower bound is 0 for anything sorting before the old record, which may belong
    // before the window when records precede it.
    const bool leavesFront
        = row == 0 && m_canFetchMoreBackwards && compare(record, m_rangeRecords.first()) < 0;
    const bool inPlace = (pos == row && !leavesFront)
        || (pos == rowCount() && row == lastRow && !m_canFetchMoreForwards);
    if (!inPlace) {
        processRemovedRows(REASON_ROW_REPLACED, {oldId}, true, !m_reversed);
        if (recordIndexByObject(record) < 0)
            processInsertedRows({record});
        return;
    }
    replaceRangeRecord(row, record, oldId);
    if (row == 0 || pos == 0) {
        updateFirstRecord();
        updateCanFetchMoreBackwards();
    }
    if (row == lastRow || pos >= lastRow) {
        updateLastRecord();
        updateCanFetchMoreForwards();
    }
    emit rowChanged(row, record, -1);
}

void DbPageModel::onRowsRemoved(const Persistor::ObjectIdVector &ids)
{
    if (m_state != STATE_ACTIVE || m_rangeRecords.isEmpty())
        return;
    qCDebug(LC_PAGE) << "onRowsRemoved:" << ids;
    processRemovedRows(REASON_ROWS_REMOVED, ids, true, false);
}

void DbPageModel::processRemovedRows(InsertReason reason, const Persistor::ObjectIdVector &ids,
                                     bool fixRangeSize, bool preferBackwardsLoading)
{
    qCDebug(LC_PAGE) << "processRemovedRows:"
                     << "insertReason:" << reason << "fixRangeSize:" << fixRangeSize
                     << "preferBackwardsLoading:" << preferBackwardsLoading << "objIds:" << ids;
    bool beforeRange = false;
    bool afterRange = false;
    QList<int> rows;
    for (const QVariant &id : ids) {
        const int row = recordIndexById(id.toString());
        if (row < 0) {
            beforeRange = afterRange = true;
            continue;
        }
        // The window's edge record may have been the set's end record.
        beforeRange = beforeRange || row == 0;
        afterRange = afterRange || row == rowCount() - 1;
        rows.append(row);
    }
    const int removed = removeRows(rows);
    if (removed > 0 && fixRangeSize) {
        if (m_rangeRecords.isEmpty()) {
            resetModel(REASON_ROWS_REMOVED, QVariant());
            return;
        }
        bool loadedBackwards = false;
        bool loadedForwards = false;
        tryFillRangeRows(loadedBackwards, loadedForwards, preferBackwardsLoading);
        beforeRange = beforeRange || loadedBackwards;
        afterRange = afterRange || loadedForwards;
    }
    if (!beforeRange && !afterRange)
        return;
    if (refreshEdges(beforeRange, afterRange))
        emit sendRows(KEEP_ALL, reason, 0, {}, m_canFetchMoreForwards, m_canFetchMoreBackwards);
}

void DbPageModel::onRowsCleared()
{
    if (m_state != STATE_ACTIVE)
        return;
    qCDebug(LC_PAGE) << "onRowsCleared";
    clearRangeRecords();
    m_firstRecord.reset();
    m_lastRecord.reset();
    m_canFetchMoreForwards = false;
    m_canFetchMoreBackwards = false;
    emit sendRows(RESET, REASON_ROWS_CLEARED, 0, {}, false, false);
}

bool DbPageModel::fillRangeRows(bool &loadedBackwards, bool &loadedForwards, bool backwardsLoading)
{
    const int room = m_rangeSize - rowCount();
    if (room <= 0)
        return false;
    qCDebug(LC_PAGE) << "fillRangeRows:"
                     << "backwardsLoading:" << backwardsLoading << "count:" << room;
    PersistableObjectPtrVector loaded;
    if (m_rangeRecords.isEmpty()) {
        // No edge to continue from: start at the set's end on the loading side.
        updateFirstLastRecords();
        loaded = loadFromRecord(backwardsLoading ? m_lastRecord : m_firstRecord, room, true,
                                backwardsLoading);
    } else {
        loaded = loadFromRecord(utils::getEdgeRecord(m_rangeRecords, backwardsLoading), room, false,
                                backwardsLoading);
    }
    if (loaded.isEmpty())
        return true;
    const QList<QString> ids = persistableObjectIdValues(loaded);
    removeRangeRows(REASON_OTHER, ids);
    int position = 0;
    if (backwardsLoading) {
        prependRangeRecords(loaded, ids);
        loadedBackwards = true;
    } else {
        position = rowCount();
        appendRangeRecords(loaded, ids);
        loadedForwards = true;
    }
    emit insertRow(position, loaded);
    return true;
}

bool DbPageModel::tryFillRangeRows(bool &loadedBackwards, bool &loadedForwards,
                                   bool backwardsLoading)
{
    if (!fillRangeRows(loadedBackwards, loadedForwards, backwardsLoading))
        return false;
    return fillRangeRows(loadedBackwards, loadedForwards, !backwardsLoading);
}

} // namespace dwel::persistor
