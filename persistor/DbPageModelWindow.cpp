// The window's edits: its records and the id map kept in step with them.
#include "persistor/DbPageModel.h"

#include "persistor/PersistorLogging.h"

#include <algorithm>

namespace dwel::persistor {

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

} // namespace dwel::persistor
