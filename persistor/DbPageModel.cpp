// Set-up, queries and the default hooks of the paged record window.
#include "persistor/DbPageModel.h"

#include "persistor/ConditionUtil.h"
#include "persistor/PersistorUtils.h"

namespace dwel::persistor {

namespace {

constexpr int defaultRangeSize = 100;

} // namespace

// Leaves m_rangeSize at 0 and the persistor null, so a range size and a persistor have to be set
// before the window has room for a row.
DbPageModel::DbPageModel(QObject *parent) : QObject(parent) { }

// The member list runs before the body, so connectPersistor already sees the persistor; a null one
// leaves the model unconnected until setPersistor.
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
    // Has to come before the assignment: disconnectPersistor works on m_persistor, and once that
    // names the new object the old one would keep editing this window through its signals.
    disconnectPersistor();
    m_persistor = persistor;
    connectPersistor();
    emit persistorChanged();
}

void DbPageModel::setOrderedColumns(const QList<OrderedColumn> &columns)
{
    m_orderedColumns = columns;
    // Derived here so that both lists stay in step; inRangeCondition needs one for each end of the
    // window.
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
    // Qt adds a second connection when the same connect runs again, and each signal would then run
    // its slot twice; a repeated call needs disconnectPersistor first.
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
    // Only the last column matters, since it breaks the ties left by the ones before it: two rows
    // with equal dates still differ by a unique id that follows.
    return m_persistor->field(columns.last().name()).isUniqueIndex();
}

PersistableObjectPtr DbPageModel::recordById(const QVariant &id, int &index) const
{
    index = recordIndexById(id.toString());
    return index < 0 ? PersistableObjectPtr() : m_rangeRecords.at(index);
}

int DbPageModel::recordIndexById(const QString &id) const
{
    // m_rangeIds runs parallel to m_rangeRecords, so the position found is the row. Ids are
    // compared as text, which makes a number 7 and a string "7" the same id.
    return int(m_rangeIds.indexOf(id));
}

int DbPageModel::recordIndexByObject(const PersistableObjectPtr &record) const
{
    return recordIndexById(persistableObjectIdValue(record));
}

QVariant DbPageModel::persistableObjectIdVariant(const PersistableObjectPtr &record) const
{
    // Without a persistor the id is an invalid variant, whose text is empty.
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
    // The first record bounds the range from below in the normal order; the last one does the same
    // in the reversed order, which bounds it from above. In a set A to F with the window B to D,
    // the first condition gives B to F, the second A to D, and And leaves B to D.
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

void DbPageModel::setCanFetchMoreForwards(bool canFetchMore)
{
    m_canFetchMoreForwards = canFetchMore;
}

void DbPageModel::setCanFetchMoreBackwards(bool canFetchMore)
{
    m_canFetchMoreBackwards = canFetchMore;
}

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

} // namespace dwel::persistor
