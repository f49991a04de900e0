#pragma once

#include "models/ModelEnvironment.h"
#include "persistor/DbPageModel.h"
#include "persistor/PersistableObject.h"
#include "persistor/Persistor.h"
#include "persistor/QProtobufPersistObject.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>

// A list model whose rows are the window of a DbPageModel over one persistor. It mirrors the page
// model's four change signals as row insertions, removals, changes and resets, and grows the
// window when the view's scrollPosition (the centre of its visible area as a fraction of the
// content, 0 at row 0) nears either end while autoScroll is on, again every 150 ms while it stays
// there: by more rows the nearer the view is to the end, or by a page of half the range for a
// subclass whose fetchesWholePages() is true.
//
// A subclass provides data() and roleNames(), and usually overrides:
// - setupDbPageModel(): return without a page model or its own inputs; call the base first (it
//   wires the page-model signals), connect extra page-model signals after it, then set the order,
//   the range size and call getRows with its filter;
// - filter(): the condition its last query ran with; resetToEnd() / resetToBeginning() run it
//   again without an anchor, reversed true / false (nothing before the first query).
// A filter setter stores its value and calls setupDbPageModel(). data() reads recordAs(index).
//
// The first non-null persistor creates the page model (60 records) as a child. When the
// persistor's database ends a suppression of change signals the query runs again. GUI thread
// only; every connection is direct.
//
// The messenger's services come through a ModelEnvironment: found through the QML engine as the
// document begins the model (classBegin, before any of its properties is set, so that the first
// query sees it; again at componentComplete should the engine not have been reachable), or given
// with setEnvironment. An environment that arrives after the page model runs the query again. A
// subclass that needs the services overrides environmentSet().
class BaseListModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool autoScroll READ autoScroll WRITE setAutoScroll NOTIFY autoScrollChanged)
    Q_PROPERTY(double scrollPosition READ scrollPosition WRITE setScrollPosition NOTIFY
                   scrollPositionChanged)
    Q_PROPERTY(dwel::persistor::PersistorPtr persistor READ persistor WRITE setPersistor NOTIFY
                   persistorChanged)
    Q_PROPERTY(int rowCount READ rowCountProperty NOTIFY rowCountChanged)

public:
    static constexpr int kRangeSize = 60;

    explicit BaseListModel(QObject *parent = nullptr);
    ~BaseListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;

    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on);
    double scrollPosition() const { return m_scrollPosition; }
    void setScrollPosition(double position);
    dwel::persistor::PersistorPtr persistor() const;
    virtual void setPersistor(const dwel::persistor::PersistorPtr &persistor);
    virtual void setDbPageModel(dwel::persistor::DbPageModel *model);
    dwel::persistor::DbPageModel *dbPageModel() const { return m_dbPageModel; }
    ModelEnvironment *environment() const { return m_environment; }
    void setEnvironment(ModelEnvironment *environment);

    void classBegin() override;
    void componentComplete() override;

public slots:
    virtual void resetToEnd();
    virtual void resetToBeginning();

signals:
    void autoScrollChanged();
    void scrollPositionChanged();
    void persistorChanged();
    void rowCountChanged();
    void dbPageModelChanged();

protected:
    virtual void setupDbPageModel();
    // Runs once the environment is known.
    virtual void environmentSet() { }
    // The window record shown at row; the caller checks 0 <= row < rowCount.
    dwel::persistor::PersistableObjectPtr recordAt(int row) const;
    // The record of a valid index within rowCount as a T; null otherwise.
    template<typename T>
    QSharedPointer<T> recordAs(const QModelIndex &index) const
    {
        if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
            return {};
        return dwel::persistor::QProtobufPersistObject::cast<T>(recordAt(index.row()));
    }
    // The condition of the last query, run again by the resets.
    virtual dwel::persistor::Condition filter() const { return {}; }
    // Rows a subclass shows in front of the window's rows; the row notifications are shifted by it.
    virtual int leadingRows() const { return 0; }
    // True for a list scrolled through many pages: each fetch loads half the range, so that one
    // query and one announcement serve a page of rows, not one row each.
    virtual bool fetchesWholePages() const { return false; }
    // The number of window rows announced, without rows a subclass adds of its own.
    int windowRowCount() const { return m_rowCount; }
    // The batch bracket, for a subclass that announces changes of its own.
    void setUpdating(bool updating);
    bool checkUpdating();
    void adjustDbPageModel();

private slots:
    void onSendRows(dwel::persistor::DbPageModel::InsertMode insertMode,
                    dwel::persistor::DbPageModel::InsertReason insertReason, int keepCount,
                    const dwel::persistor::PersistableObjectPtrVector &records,
                    bool canFetchMoreForwards, bool canFetchMoreBackwards);
    void onInsertRow(int row, const dwel::persistor::PersistableObjectPtrVector &records);
    void onRowRemoved(int row, int count);
    void onRowChanged(int row, const dwel::persistor::PersistableObjectPtr &record);
    void onSuppressChangesChanged(bool suppressChanges);

private:
    int rowCountProperty() const { return rowCount(QModelIndex()); }
    void beginBatch();
    void endBatch();
    void connectDatabase(const dwel::persistor::PersistorPtr &persistor);
    void disconnectDatabase(const dwel::persistor::PersistorPtr &persistor);

    bool m_updating = false;
    bool m_adjustPending = false;
    bool m_autoScroll = true;
    int m_rowCount = 0;
    // Row r shows the window's record r + m_rowOffset: not 0 only while a fetch's rows are being
    // announced, the window holding its new records already.
    int m_rowOffset = 0;
    double m_scrollPosition = 0.0;
    QPointer<dwel::persistor::DbPageModel> m_dbPageModel;
    ModelEnvironment *m_environment = nullptr;
    QTimer m_adjustTimer;
};
