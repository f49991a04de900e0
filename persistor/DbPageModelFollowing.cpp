// Keeping the window in step with its persistor's change signals.
#include "persistor/DbPageModel.h"

#include "persistor/ConditionUtil.h"
#include "persistor/PersistorLogging.h"
#include "persistor/PersistorUtils.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace dwel::persistor {

void DbPageModel::onRowsInserted(const Persistor::ObjectPtrVector &records)
{
    // Signals that arrive while the model is idle are dropped, not queued; their effect shows up
    // with the next load.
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
    // Records that fail the filter are not just skipped: any of them that holds a row in the
    // window loses it here.
    const PersistableObjectPtrVector filtered = processFilteredRows(records);
    if (filtered.isEmpty())
        return;
    qCDebug(LC_PAGE) << "onRowsInserted:" << records.size();
    processInsertedRows(filtered);
}

// Splits the new records by the window's two edges. Those between the edges get rows at once;
// those beyond one only affect the ends and flags, unless the window has room to take them in as a
// page.
void DbPageModel::processInsertedRows(const PersistableObjectPtrVector &records)
{
    const bool wasEmpty = m_rangeRecords.isEmpty();
    bool beforeRange = wasEmpty;
    bool afterRange = wasEmpty;
    PersistableObjectPtrVector sorted = records;
    // The row arithmetic below and the choice of the records nearest an edge both rely on
    // ascending order.
    if (sorted.size() > 1)
        m_persistor->sortRecords(sorted, m_orderedColumns);
    const PersistableObjectPtr first = utils::getEdgeRecord(m_rangeRecords, true);
    const PersistableObjectPtr last = utils::getEdgeRecord(m_rangeRecords, false);

    // Records beyond either end, kept to be handed over as a page when that end has room.
    PersistableObjectPtrVector before;
    PersistableObjectPtrVector after;
    QMap<int, PersistableObjectPtr> placedRows;
    for (const PersistableObjectPtr &record : std::as_const(sorted)) {
        // A record may already be in the window, for instance through a top-up that read it from
        // the store; placing it again would give it two rows.
        if (recordIndexByObject(record) >= 0)
            continue;
        if (!first || compare(record, first) < 0) {
            beforeRange = true;
            before.append(record);
        } else if (!last || compare(record, last) > 0) {
            afterRange = true;
            after.append(record);
        } else {
            // The window is not edited in this loop, so each position is counted in the old rows
            // and shifted by the records placed before it. With 10, 20, 30 in the window, 12 gets
            // 1 + 0 = 1 and 25 gets 2 + 1 = 3, their final rows in 10, 12, 20, 25, 30.
            const int key = m_persistor->indexInRecords(m_rangeRecords, record, m_orderedColumns)
                + int(placedRows.size());
            placedRows.insert(key, record);
        }
    }

    PersistableObjectPtrVector run;
    int runStart = -1;
    int previousKey = -2;
    for (auto it = placedRows.cbegin(); it != placedRows.cend(); ++it) {
        // A run is announced before the next record goes in, so a slot sees only rows it has been
        // told of. Keys 1 and 3 give two signals, keys 1 and 2 a single one with two records.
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
    // If no flag changed, records beyond an edge make no difference to a mirror, so nothing is
    // sent. A window that was empty goes on regardless, as it may take the records in.
    if (!refreshEdges(beforeRange, afterRange) && !wasEmpty)
        return;
    const InsertReason reason = getSpecificInsertReason(REASON_ROWS_INSERTED, sorted);
    // Can be negative, because rows placed between the edges are not trimmed and may take the
    // window past m_rangeSize.
    const int room = m_rangeSize - rowCount();
    // An empty window had every record on both sides.
    const PersistableObjectPtrVector &beyond
        = wasEmpty ? sorted : (m_canFetchMoreBackwards ? before : after);
    const int count = std::min(room, int(beyond.size()));
    // Equal flags do not single out one end to extend, so only the flags are sent.
    if (room <= 0 || m_canFetchMoreForwards == m_canFetchMoreBackwards || count <= 0) {
        emit sendRows(KEEP_ALL, reason, 0, {}, m_canFetchMoreForwards, m_canFetchMoreBackwards);
        return;
    }
    // Takes the records next to the window's edge. If the window starts at 50, has room for 2 and
    // 10, 20, 30 lie before it, 20 and 30 are handed over; taking 10 and 20 would leave a gap at
    // 30.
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
    // An update can make a record pass the filter, so for an empty window it counts as an
    // insertion, including the resetOnRowsInserted hook.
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
    // Checked again because processFilteredRows may have just emptied the window.
    if (m_rangeRecords.isEmpty()) {
        processInsertedRows(records);
        return;
    }
    // The edges as they were before the loop; replacing an edge row below does not shift the range
    // that later records are compared with.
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
                // The record was somewhere beyond the window, on a side not known here, and may
                // have been an end of the set, so both ends are refreshed.
                beforeRange = afterRange = true;
                insert.append(record);
            }
            continue;
        }
        if (pre || post) {
            // A lone edge row that moves further out keeps its row when nothing lies beyond it: in
            // a complete window 10, 20, 30, changing 30 to 40 leaves it at row 2. In a larger
            // batch another record may have moved past the same edge, so this shortcut is not
            // taken.
            const bool staysAtEdge = records.size() == 1
                && ((pre && row == 0 && !m_canFetchMoreBackwards)
                    || (post && row == lastRow && !m_canFetchMoreForwards));
            if (!staysAtEdge) {
                // Not added to insert: if the record still belongs next to the window, a top-up
                // reads it back from the store.
                remove.append(persistableObjectIdVariant(record));
                continue;
            }
        } else {
            // The row stands if the record still sorts strictly between its neighbours. In 10, 20,
            // 30, changing 20 to 25 is done in place, while changing 10 to 25 takes the row out
            // and inserts it anew.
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

    // Removal has to precede insertion, since processInsertedRows skips ids still in the window
    // and a moved record would be lost to it. The window is topped up here only when more rows
    // leave than come back; otherwise the insertions refill it.
    if (!remove.isEmpty())
        processRemovedRows(REASON_ROWS_UPDATED, remove, remove.size() > insert.size(), beforeRange);
    if (!insert.isEmpty())
        processInsertedRows(insert);
    if (!beforeRange && !afterRange)
        return;
    // Read after the steps above, which announce their own flag changes, so that only what changes
    // from here on is sent.
    const bool forwards = m_canFetchMoreForwards;
    const bool backwards = m_canFetchMoreBackwards;
    bool loadedBackwards = false;
    bool loadedForwards = false;
    tryFillRangeRows(loadedBackwards, loadedForwards, m_reversed);
    // The order matters: the top-up moves the window's edges, and the flags come from comparing
    // those edges with the set's ends.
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
    // No list of rejected ids is asked for, because the window knows the row by oldId and not by
    // the record's new id.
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
    // Searched while the old record is still in its row. Replacing 20 in 10, 20, 30 by 15 gives 1,
    // its own row, and is done in place; 25 gives 2, so the row is taken out and placed again.
    const int pos = m_persistor->indexInRecords(m_rangeRecords, record, m_orderedColumns);
    const int lastRow = rowCount() - 1;
    // At row 0 the lower bound is 0 for anything sorting before the old record, which may belong
    // before the window when records precede it.
    const bool leavesFront
        = row == 0 && m_canFetchMoreBackwards && compare(record, m_rangeRecords.first()) < 0;
    // The second case is the last row growing with nothing after it: 30 replaced by 40 gives
    // position 3, the row count, yet row 2 remains right.
    const bool inPlace = (pos == row && !leavesFront)
        || (pos == rowCount() && row == lastRow && !m_canFetchMoreForwards);
    if (!inPlace) {
        processRemovedRows(REASON_ROW_REPLACED, {oldId}, true, !m_reversed);
        // The top-up or reload inside processRemovedRows may already have read the new record from
        // the store.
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
        // An id outside the window may have been either end of the set, so both sides are
        // refreshed.
        if (row < 0) {
            beforeRange = afterRange = true;
            continue;
        }
        // The window's edge record may have been the set's end record.
        beforeRange = beforeRange || row == 0;
        afterRange = afterRange || row == rowCount() - 1;
        rows.append(row);
    }
    // Rows are collected first and removed together, so that each index refers to the window
    // before any removal.
    const int removed = removeRows(rows);
    if (removed > 0 && fixRangeSize) {
        // With no row left there is no edge to continue from, so the window is loaded anew.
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

void DbPageModel::refilter(const Condition &filterCondition)
{
    if (m_state != STATE_ACTIVE || m_rangeRecords.isEmpty()) {
        getRows(filterCondition, QVariant(), m_reversed);
        return;
    }
    // Set before the calls below, as passingFilter and inRangeCondition read the filter from the
    // member.
    m_filterCondition = filterCondition;
    Persistor::ObjectIdVector rejected;
    const PersistableObjectPtrVector kept = passingFilter(m_rangeRecords, &rejected);
    // What the new filter holds between the window's ends; one more than may enter is enough to
    // tell that the window does not hold.
    PersistableObjectPtrVector entering;
    // The range is still bounded by the old first and last rows, even if they fail the new filter.
    // Kept rows come back too, hence their share of the limit: with 60 kept and a range size of
    // 100, up to 161 are read, leaving 101 that could enter.
    for (const PersistableObjectPtr &record : loadRecords(
             inRangeCondition(), m_orderedColumns, int(kept.size()) + m_rangeSize + 1, false)) {
        if (recordIndexByObject(record) < 0)
            entering.append(record);
    }
    qCDebug(LC_PAGE) << "refilter:"
                     << "leaving:" << rejected.size() << "entering:" << entering.size();
    if (entering.size() > m_rangeSize) {
        resetModel(REASON_OTHER,
                   kept.isEmpty() ? QVariant() : persistableObjectIdVariant(kept.first()));
        return;
    }
    // Entering records go in while the rejected rows still hold the edges, so each finds its place
    // between them. After the removal some could sort beyond the shrunken window, and the top-up
    // would not know of them.
    if (!entering.isEmpty())
        processInsertedRows(entering);
    if (!rejected.isEmpty())
        processRemovedRows(REASON_OTHER, rejected, true, m_reversed);
    // A new filter can change the set's ends even if no row of the window came or went.
    if (refreshEdges(true, true))
        emit sendRows(KEEP_ALL, REASON_OTHER, 0, {}, m_canFetchMoreForwards,
                      m_canFetchMoreBackwards);
}

void DbPageModel::onRowsCleared()
{
    if (m_state != STATE_ACTIVE)
        return;
    qCDebug(LC_PAGE) << "onRowsCleared";
    // The state stays active, so later insertions are still followed into the empty window.
    clearRangeRecords();
    m_firstRecord.reset();
    m_lastRecord.reset();
    m_canFetchMoreForwards = false;
    m_canFetchMoreBackwards = false;
    emit sendRows(RESET, REASON_ROWS_CLEARED, 0, {}, false, false);
}

PersistableObjectPtrVector DbPageModel::passingFilter(const PersistableObjectPtrVector &records,
                                                      Persistor::ObjectIdVector *rejected) const
{
    // Without a valid filter everything passes and rejected stays untouched.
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
    // The store decides what passes, not the records in memory, so with a filter set a record no
    // longer stored is rejected as well.
    const QList<QVariant> matching = m_persistor->loadField(idField, condition, {}, -1, -1);
    // An id matches at most one stored record, so equal counts mean that all passed.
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
    // Rejected ids outside the window remove no row but still get both ends refreshed.
    if (!rejected.isEmpty())
        processRemovedRows(REASON_ROWS_UPDATED, rejected, true, false);
    return result;
}

bool DbPageModel::fillRangeRows(bool &loadedBackwards, bool &loadedForwards, bool backwardsLoading)
{
    // The result tells whether there was room, not whether rows came: an end with nothing more to
    // load still returns true, which lets tryFillRangeRows go on to the other end.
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
    // A record that moved in the store may still hold its old row here; without this step it would
    // appear twice.
    removeRangeRows(REASON_OTHER, ids);
    int position = 0;
    if (backwardsLoading) {
        prependRangeRecords(loaded, ids);
        loadedBackwards = true;
    } else {
        // Taken after that removal, which may have shortened the window, and before the append.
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
    // Room is measured again: with 97 of 100 rows and one record found at the first end, this call
    // asks for 2.
    return fillRangeRows(loadedBackwards, loadedForwards, !backwardsLoading);
}

} // namespace dwel::persistor
