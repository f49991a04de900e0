#include "models/BaseListModel.h"

#include "persistor/PersistorDatabase.h"

#include <QLoggingCategory>
#include <QMetaEnum>

#include <cmath>

Q_LOGGING_CATEGORY(lcBaseListModel, "baselistmodel")

using dwel::persistor::DbPageModel;
using dwel::persistor::PersistableObjectPtr;
using dwel::persistor::PersistableObjectPtrVector;
using dwel::persistor::PersistorPtr;

namespace {

// Single precision on purpose: the zone borders are those of a float computation.
constexpr float kEdgeZone = 0.3f;
constexpr float kScrollEpsilon = 0.001f;
constexpr int kAdjustIntervalMs = 150;
// A whole page is half a window: the view's rows stay in it, and a view moving on meets the next
// edge only after as many rows again.
constexpr double kPageShare = 0.5;

template<typename E>
const char *enumName(E value)
{
    return QMetaEnum::fromType<E>().valueToKey(int(value));
}

} // namespace

BaseListModel::BaseListModel(QObject *parent) : QAbstractListModel(parent)
{
    m_adjustTimer.setSingleShot(true);
    m_adjustTimer.setInterval(kAdjustIntervalMs);
    connect(&m_adjustTimer, &QTimer::timeout, this, &BaseListModel::adjustDbPageModel);
}

BaseListModel::~BaseListModel() = default;

void BaseListModel::setEnvironment(ModelEnvironment *environment)
{
    if (!environment || environment == m_environment)
        return;
    m_environment = environment;
    environmentSet();
    // A query that ran without the environment (no own key hash, no concealed chats) is redone.
    if (m_dbPageModel)
        setupDbPageModel();
}

void BaseListModel::classBegin()
{
    setEnvironment(ModelEnvironment::find(this));
}

void BaseListModel::componentComplete()
{
    if (!m_environment)
        setEnvironment(ModelEnvironment::find(this));
}

int BaseListModel::rowCount(const QModelIndex &) const
{
    return m_rowCount;
}

PersistorPtr BaseListModel::persistor() const
{
    return m_dbPageModel ? m_dbPageModel->persistor() : PersistorPtr();
}

void BaseListModel::setPersistor(const PersistorPtr &persistor)
{
    if (!persistor)
        return;
    if (m_dbPageModel) {
        if (m_dbPageModel->persistor() == persistor)
            return;
        disconnectDatabase(m_dbPageModel->persistor());
        m_dbPageModel->setPersistor(persistor);
    } else {
        setDbPageModel(new DbPageModel(kRangeSize, persistor, this));
    }
    connectDatabase(persistor);
    emit persistorChanged();
}

void BaseListModel::connectDatabase(const PersistorPtr &persistor)
{
    if (persistor && persistor->database())
        connect(persistor->database().data(),
                &dwel::persistor::PersistorDatabase::suppressChangesChanged, this,
                &BaseListModel::onSuppressChangesChanged, Qt::UniqueConnection);
}

void BaseListModel::disconnectDatabase(const PersistorPtr &persistor)
{
    if (persistor && persistor->database())
        disconnect(persistor->database().data(),
                   &dwel::persistor::PersistorDatabase::suppressChangesChanged, this,
                   &BaseListModel::onSuppressChangesChanged);
}

void BaseListModel::setDbPageModel(DbPageModel *model)
{
    if (!model || model == m_dbPageModel)
        return;
    if (m_dbPageModel)
        m_dbPageModel->disconnect(this);
    m_dbPageModel = model;
    emit dbPageModelChanged();
    setupDbPageModel();
}

void BaseListModel::setupDbPageModel()
{
    if (!m_dbPageModel)
        return;
    DbPageModel *model = m_dbPageModel;
    disconnect(model, &DbPageModel::sendRows, this, &BaseListModel::onSendRows);
    disconnect(model, &DbPageModel::insertRow, this, &BaseListModel::onInsertRow);
    disconnect(model, &DbPageModel::rowRemoved, this, &BaseListModel::onRowRemoved);
    disconnect(model, &DbPageModel::rowChanged, this, &BaseListModel::onRowChanged);
    connect(model, &DbPageModel::sendRows, this, &BaseListModel::onSendRows, Qt::DirectConnection);
    connect(model, &DbPageModel::insertRow, this, &BaseListModel::onInsertRow,
            Qt::DirectConnection);
    connect(model, &DbPageModel::rowRemoved, this, &BaseListModel::onRowRemoved,
            Qt::DirectConnection);
    connect(model, &DbPageModel::rowChanged, this, &BaseListModel::onRowChanged,
            Qt::DirectConnection);
}

void BaseListModel::resetToEnd()
{
    // Before the first query there is no condition to run again, and no filter would list
    // every record.
    if (m_dbPageModel && m_dbPageModel->state() == DbPageModel::STATE_ACTIVE)
        m_dbPageModel->getRows(filter(), QVariant(), true);
}

void BaseListModel::resetToBeginning()
{
    if (m_dbPageModel && m_dbPageModel->state() == DbPageModel::STATE_ACTIVE)
        m_dbPageModel->getRows(filter(), QVariant(), false);
}

PersistableObjectPtr BaseListModel::recordAt(int row) const
{
    const int windowRow = row + m_rowOffset;
    if (!m_dbPageModel || windowRow < 0 || windowRow >= m_dbPageModel->rowCount())
        return {};
    return m_dbPageModel->rangeRecords().at(windowRow);
}

void BaseListModel::beginBatch()
{
    if (m_updating)
        return;
    m_updating = true;
    if (m_adjustPending) {
        m_adjustPending = false;
        m_adjustTimer.start();
    }
}

void BaseListModel::endBatch()
{
    if (!m_updating)
        return;
    m_updating = false;
    if (m_adjustPending) {
        m_adjustPending = false;
        m_adjustTimer.start();
    }
    if (!m_updating)
        emit rowCountChanged();
}

void BaseListModel::setUpdating(bool updating)
{
    if (updating == m_updating)
        return;
    m_updating = updating;
    if (m_adjustPending) {
        m_adjustPending = false;
        m_adjustTimer.start();
    }
    if (!updating)
        emit rowCountChanged();
}

bool BaseListModel::checkUpdating()
{
    if (m_updating)
        m_adjustPending = true;
    return m_updating;
}

void BaseListModel::onSendRows(DbPageModel::InsertMode insertMode,
                               DbPageModel::InsertReason insertReason, int keepCount,
                               const PersistableObjectPtrVector &records, bool canFetchMoreForwards,
                               bool canFetchMoreBackwards)
{
    const int n = int(records.size());
    const int shift = leadingRows();
    qCDebug(lcBaseListModel) << "onSendRows" << enumName(insertMode) << enumName(insertReason)
                             << keepCount << n << canFetchMoreBackwards << canFetchMoreForwards;
    switch (insertMode) {
    case DbPageModel::KEEP_ALL:
        adjustDbPageModel();
        return;
    case DbPageModel::RESET:
        beginBatch();
        beginResetModel();
        m_rowCount = n;
        m_rowOffset = 0;
        endResetModel();
        endBatch();
        return;
    // The window holds its new records already: until the rows are announced the rows shown
    // read past them (a view reads its neighbours as they are announced).
    case DbPageModel::KEEP_APPEND:
        beginBatch();
        if (m_rowCount > keepCount) {
            m_rowOffset = keepCount - m_rowCount;
            beginRemoveRows({}, shift, shift + m_rowCount - keepCount - 1);
            m_rowCount = keepCount;
            m_rowOffset = 0;
            endRemoveRows();
        }
        if (n > 0) {
            beginInsertRows({}, shift + keepCount, shift + keepCount + n - 1);
            m_rowCount += n;
            endInsertRows();
        }
        endBatch();
        return;
    case DbPageModel::KEEP_PREPEND:
        beginBatch();
        m_rowOffset = n;
        if (m_rowCount > keepCount) {
            beginRemoveRows({}, shift + keepCount, shift + m_rowCount - 1);
            m_rowCount = keepCount;
            endRemoveRows();
        }
        if (n > 0) {
            beginInsertRows({}, shift, shift + n - 1);
            m_rowCount += n;
            m_rowOffset = 0;
            endInsertRows();
        }
        m_rowOffset = 0;
        endBatch();
        return;
    default:
        return;
    }
}

void BaseListModel::onInsertRow(int row, const PersistableObjectPtrVector &records)
{
    const int n = int(records.size());
    const int shift = leadingRows();
    qCDebug(lcBaseListModel) << "onInsertRow" << row << n;
    if (n <= 0)
        return;
    beginBatch();
    beginInsertRows({}, shift + row, shift + row + n - 1);
    m_rowCount += n;
    endInsertRows();
    endBatch();
}

void BaseListModel::onRowRemoved(int row, int count)
{
    const int shift = leadingRows();
    qCDebug(lcBaseListModel) << "onRowRemoved" << row << count;
    if (count <= 0)
        return;
    beginBatch();
    beginRemoveRows({}, shift + row, shift + row + count - 1);
    m_rowCount -= count;
    endRemoveRows();
    endBatch();
}

void BaseListModel::onRowChanged(int row, const PersistableObjectPtr &)
{
    qCDebug(lcBaseListModel) << "onRowChanged" << row;
    const QModelIndex changed = index(leadingRows() + row, 0);
    emit dataChanged(changed, changed, {});
}

void BaseListModel::onSuppressChangesChanged(bool suppressChanges)
{
    if (!suppressChanges)
        setupDbPageModel();
}

void BaseListModel::adjustDbPageModel()
{
    if (m_updating) {
        m_adjustPending = true;
        return;
    }
    if (!m_dbPageModel || !m_autoScroll)
        return;
    const float x = float(m_scrollPosition) - 0.5f;
    DbPageModel::ScrollDirection direction;
    if (x < -kEdgeZone) {
        if (!m_dbPageModel->canFetchMoreBackwards())
            return;
        direction = DbPageModel::BACKWARD;
    } else if (x > kEdgeZone) {
        if (!m_dbPageModel->canFetchMoreForwards())
            return;
        direction = DbPageModel::FORWARD;
    } else {
        return;
    }
    const double ratio
        = fetchesWholePages() ? kPageShare : (std::fabs(x) - kEdgeZone) / kEdgeZone * 0.5f;
    m_dbPageModel->fetchMore(direction, ratio);
    m_adjustTimer.start();
}

void BaseListModel::setScrollPosition(double position)
{
    if (std::isnan(position))
        return;
    position = qBound(0.0, position, 1.0);
    if (std::fabs(position - m_scrollPosition) < double(kScrollEpsilon))
        return;
    m_scrollPosition = position;
    emit scrollPositionChanged();
    if (m_autoScroll)
        adjustDbPageModel();
}

void BaseListModel::setAutoScroll(bool on)
{
    if (on == m_autoScroll)
        return;
    m_autoScroll = on;
    emit autoScrollChanged();
    if (on)
        adjustDbPageModel();
    else
        m_adjustTimer.stop();
}
