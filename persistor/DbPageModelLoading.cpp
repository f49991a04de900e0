// Loading the window and its pages, and the tests for records beyond either end.
#include "persistor/DbPageModel.h"

#include "persistor/PersistorUtils.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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
    KeysetReads::Rows loaded = reads().fromRecord(edge, false, backward, count);
    const bool more = moreBeyond(loaded, backward);
    if (loaded.records.isEmpty()) {
        resetModel(REASON_OTHER, QVariant());
        return;
    }
    if (backward)
        toWindowOrder(loaded);
    // Records of the page still in the window have moved past its edge: with them gone the flags
    // are worked out afresh.
    const bool moved = removeRangeRows(REASON_FETCH_MORE, loaded.ids) > 0;
    processFetchMore(REASON_FETCH_MORE, loaded.records, loaded.ids, edge, backward,
                     moved ? std::nullopt : std::optional<bool>(more));
}

void DbPageModel::fetchMore(ScrollDirection direction)
{
    fetchMore(direction, 0.5);
}

void DbPageModel::resetModel(InsertReason reason, const QVariant &fromId)
{
    LoadedWindow window;
    if (fromId.isNull() || !loadAroundId(fromId, window))
        loadFromEnd(window);
    if (!validateGetRowsRange(window.records, window.anchor, window.index)) {
        // The window stays; its ends are read again when asked for.
        m_firstKnown = m_lastKnown = false;
        return;
    }
    setRangeRecords(window.records, window.ids);
    setEnds(window);
    setCanFetchMoreForwards(window.moreForwards);
    setCanFetchMoreBackwards(window.moreBackwards);
    emit sendRows(RESET, reason, 0, m_rangeRecords, m_canFetchMoreForwards,
                  m_canFetchMoreBackwards);
}

bool DbPageModel::loadAroundId(const QVariant &id, LoadedWindow &window)
{
    // The anchor's side comes first, from the anchor on; the other side then fills what it left,
    // half of the window when it has its half; the anchor's side tops up what the other lacks.
    const bool anchorBackwards = m_reversed;
    const int otherHalf = m_rangeSize / 2;
    const int anchorHalf = m_rangeSize - otherHalf;
    KeysetReads::Rows anchored = reads().fromId(id, anchorBackwards, anchorHalf);
    if (!anchored.startsAtId)
        return false;
    bool anchorMore = moreBeyond(anchored, anchorBackwards);
    const int otherWanted = m_rangeSize - int(anchored.records.size());
    KeysetReads::Rows other
        = reads().fromRecord(anchored.records.first(), false, !anchorBackwards, otherWanted);
    const bool otherMore = moreBeyond(other, !anchorBackwards);
    const int missing = otherWanted - int(other.records.size());
    if (missing > 0 && anchorMore) {
        KeysetReads::Rows further
            = reads().fromRecord(anchored.records.last(), false, anchorBackwards, missing);
        anchorMore = moreBeyond(further, anchorBackwards);
        anchored.records += further.records;
        anchored.ids += further.ids;
    }
    window.anchor = anchored.records.first();
    if (anchorBackwards) {
        toWindowOrder(anchored);
        window.index = int(anchored.records.size()) - 1;
        joinInto(window, std::move(anchored), std::move(other));
        window.moreBackwards = anchorMore;
        window.moreForwards = otherMore;
    } else {
        toWindowOrder(other);
        window.index = int(other.records.size());
        joinInto(window, std::move(other), std::move(anchored));
        window.moreBackwards = otherMore;
        window.moreForwards = anchorMore;
    }
    return true;
}

void DbPageModel::loadFromEnd(LoadedWindow &window)
{
    KeysetReads::Rows rows = reads().fromStart(m_reversed, m_rangeSize);
    const bool more = moreBeyond(rows, m_reversed);
    if (m_reversed)
        toWindowOrder(rows);
    joinInto(window, std::move(rows), {});
    (m_reversed ? window.moreBackwards : window.moreForwards) = more;
}

void DbPageModel::processFetchMore(InsertReason reason, const PersistableObjectPtrVector &loaded,
                                   const QList<QString> &ids, const PersistableObjectPtr &edge,
                                   bool backward, std::optional<bool> moreBeyond)
{
    const PersistableObjectPtrVector merged
        = utils::unionPersistableRecords(m_rangeRecords, loaded, m_rangeSize, backward);
    if (!validateFetchMoreRange(merged, edge, backward))
        return;
    // merged is a run of the window followed or preceded by loaded: only the trimmed rows and the
    // new ones touch the id map.
    const int kept = int(merged.size() - loaded.size());
    const bool trimmed = kept < rowCount();
    if (backward) {
        removeRangeRecords(kept, rowCount() - kept);
        prependRangeRecords(loaded, ids);
    } else {
        removeRangeRecords(0, rowCount() - kept);
        appendRangeRecords(loaded, ids);
    }
    if (moreBeyond) {
        if (backward) {
            setCanFetchMoreBackwards(*moreBeyond);
            setCanFetchMoreForwards(m_canFetchMoreForwards || trimmed);
        } else {
            setCanFetchMoreForwards(*moreBeyond);
            setCanFetchMoreBackwards(m_canFetchMoreBackwards || trimmed);
        }
    } else {
        updateCanFetchMore();
    }
    emitSendRows(backward ? KEEP_PREPEND : KEEP_APPEND, reason, loaded);
}

void DbPageModel::emitSendRows(InsertMode mode, InsertReason reason,
                               const PersistableObjectPtrVector &records)
{
    const int keepCount = mode == KEEP_ALL ? 0 : rowCount() - int(records.size());
    emit sendRows(mode, reason, keepCount, records, m_canFetchMoreForwards,
                  m_canFetchMoreBackwards);
}

KeysetReads &DbPageModel::reads() const
{
    m_reads.setup(m_persistor, m_filterCondition, m_orderedColumns);
    return m_reads;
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

PersistableObjectPtrVector DbPageModel::loadFromRecord(const PersistableObjectPtr &anchor,
                                                       int count, bool inclusive,
                                                       bool backwards) const
{
    if (!m_persistor || !anchor || count <= 0)
        return {};
    KeysetReads::Rows rows = reads().fromRecord(anchor, inclusive, backwards, count);
    if (backwards)
        toWindowOrder(rows);
    return rows.records;
}

bool DbPageModel::moreBeyond(const KeysetReads::Rows &rows, bool backwards) const
{
    if (!rows.more)
        return false;
    if (!rows.beyond || rows.records.isEmpty() || compare(rows.beyond, rows.records.last()) != 0)
        return true;
    // Keys equal to the edge's cannot be paged past: more only when a record lies beyond them.
    return reads().fromRecord(rows.records.last(), false, backwards, 0).more;
}

void DbPageModel::joinInto(LoadedWindow &window, KeysetReads::Rows front, KeysetReads::Rows back)
{
    window.records = std::move(front.records);
    window.ids = std::move(front.ids);
    window.records.reserve(window.records.size() + back.records.size());
    window.ids.reserve(window.ids.size() + back.ids.size());
    std::move(back.records.begin(), back.records.end(), std::back_inserter(window.records));
    std::move(back.ids.begin(), back.ids.end(), std::back_inserter(window.ids));
}

void DbPageModel::toWindowOrder(KeysetReads::Rows &rows)
{
    std::reverse(rows.records.begin(), rows.records.end());
    std::reverse(rows.ids.begin(), rows.ids.end());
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

PersistableObjectPtr DbPageModel::firstRecord() const
{
    if (!m_firstKnown) {
        const KeysetReads::Rows rows = reads().fromStart(false, 1);
        m_firstRecord = rows.records.value(0);
        m_firstKnown = true;
    }
    return m_firstRecord;
}

PersistableObjectPtr DbPageModel::lastRecord() const
{
    if (!m_lastKnown) {
        const KeysetReads::Rows rows = reads().fromStart(true, 1);
        m_lastRecord = rows.records.value(0);
        m_lastKnown = true;
    }
    return m_lastRecord;
}

void DbPageModel::updateFirstRecord()
{
    m_firstKnown = false;
    firstRecord();
}

void DbPageModel::updateLastRecord()
{
    m_lastKnown = false;
    lastRecord();
}

void DbPageModel::updateFirstLastRecords()
{
    updateFirstRecord();
    updateLastRecord();
}

void DbPageModel::setEnds(const LoadedWindow &window)
{
    m_firstKnown = !window.moreBackwards;
    m_firstRecord = m_firstKnown ? window.records.value(0) : PersistableObjectPtr();
    m_lastKnown = !window.moreForwards;
    m_lastRecord
        = m_lastKnown && !window.records.isEmpty() ? window.records.last() : PersistableObjectPtr();
}

void DbPageModel::updateCanFetchMore()
{
    updateCanFetchMoreForwards();
    updateCanFetchMoreBackwards();
}

void DbPageModel::updateCanFetchMoreForwards()
{
    if (!m_rangeRecords.isEmpty())
        setCanFetchMoreForwards(hasMoreBeyond(lastRecord(), m_rangeRecords.last()));
    else
        setCanFetchMoreForwards(!m_reversed && lastRecord());
}

void DbPageModel::updateCanFetchMoreBackwards()
{
    if (!m_rangeRecords.isEmpty())
        setCanFetchMoreBackwards(hasMoreBeyond(firstRecord(), m_rangeRecords.first()));
    else
        setCanFetchMoreBackwards(m_reversed && firstRecord());
}

} // namespace dwel::persistor
