// The window's edits: its records and their ids kept in step.
#include "persistor/DbPageModel.h"

#include "persistor/PersistorLogging.h"

#include <algorithm>

namespace dwel::persistor {

void DbPageModel::fillRecords(const PersistableObjectPtrVector &records) const
{
    for (const PersistableObjectPtr &record : records)
        fillRecord(record);
}

void DbPageModel::setRangeRecords(const PersistableObjectPtrVector &records,
                                  const QList<QString> &ids)
{
    fillRecords(records);
    m_rangeRecords = records;
    m_rangeIds = ids;
}

void DbPageModel::prependRangeRecords(const PersistableObjectPtrVector &records,
                                      const QList<QString> &ids)
{
    fillRecords(records);
    m_rangeRecords = records + m_rangeRecords;
    m_rangeIds = ids + m_rangeIds;
}

void DbPageModel::appendRangeRecords(const PersistableObjectPtrVector &records,
                                     const QList<QString> &ids)
{
    fillRecords(records);
    m_rangeRecords += records;
    m_rangeIds += ids;
}

void DbPageModel::insertRangeRecord(int row, const PersistableObjectPtr &record)
{
    fillRecord(record);
    m_rangeRecords.insert(row, record);
    m_rangeIds.insert(row, persistableObjectIdValue(record));
}

void DbPageModel::replaceRangeRecord(int row, const PersistableObjectPtr &record,
                                     const QVariant &oldId)
{
    qCDebug(LC_PAGE) << "replaceRangeRecord:" << row
                     << "newId:" << persistableObjectIdVariant(record) << "oldId:" << oldId;
    fillRecord(record);
    m_rangeRecords[row] = record;
    m_rangeIds[row] = persistableObjectIdValue(record);
}

void DbPageModel::removeRangeRecords(int row, int count)
{
    m_rangeRecords.remove(row, count);
    m_rangeIds.remove(row, count);
}

void DbPageModel::clearRangeRecords()
{
    m_rangeRecords.clear();
    m_rangeIds.clear();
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

int DbPageModel::removeRangeRows(InsertReason reason, const QList<QString> &ids)
{
    QList<int> rows;
    for (const QString &id : ids) {
        const int row = recordIndexById(id);
        if (row >= 0)
            rows.append(row);
    }
    if (rows.isEmpty())
        return 0;
    qCDebug(LC_PAGE) << "removeRangeRows:" << reason << "rows:" << rows;
    return removeRows(rows);
}

} // namespace dwel::persistor
