#pragma once

#include "persistor/Condition.h"
#include "persistor/KeysetReads.h"
#include "persistor/OrderedColumn.h"
#include "persistor/PersistableObject.h"
#include "persistor/Persistor.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace dwel::persistor {

// A bounded, ordered slice (the window) of the records of one persistor that pass a filter, for a
// list model to mirror row for row.
//
// getRows loads the window around a record or from one end of the filtered set (the end of the
// ordering when reversed); fetchMore widens it by a page in either direction and trims the
// opposite end so that a load never leaves more than rangeSize records. Pages are loaded by key,
// never by offset; the ordered columns should end in a unique column (checkOrderedColumns).
//
// Once getRows has run, the window follows the persistor's change signals: records entering its
// key range are inserted at their sorted rows, changed ones updated in place or moved, removed or
// filtered-out ones dropped (and the window topped up from the store), clearing empties it.
//
// Signals: sendRows for resets (RESET: records are the whole window), pages added at an end
// (KEEP_APPEND / KEEP_PREPEND: keepCount rows of the previous window remain) and flag news
// (KEEP_ALL); insertRow, rowRemoved and rowChanged for row edits. The window, its id map and its
// flags are in the announced state when a signal goes out, so a mirror may read rangeRecords by
// row from inside its slot. rangeRecords is always in ascending order of orderedColumns. Lives on
// one thread with its persistor.
//
// A list model holds one window: it sets the ordered columns and the range size, calls getRows
// with its filter, start id and end, fetchMore as its view nears an end, and mirrors the four
// signals. A subclass (a window a list model is given in place of the plain one) overrides the
// protected hooks and, to observe the flags, setCanFetchMoreForwards/Backwards (calling the base,
// which stores them); it reads the window through the public accessors. The window is edited and
// its signals sent by this class only.
class DbPageModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool reversed READ reversed WRITE setReversed NOTIFY reversedChanged)
    Q_PROPERTY(int rangeSize READ rangeSize WRITE setRangeSize NOTIFY rangeSizeChanged)
    Q_PROPERTY(dwel::persistor::PersistorPtr persistor READ persistor WRITE setPersistor NOTIFY
                   persistorChanged)

public:
    enum ModelState : quint8 { STATE_IDLE = 0, STATE_ACTIVE = 1 };
    Q_ENUM(ModelState)
    enum InsertMode : quint8 {
        KEEP_ALL = 0,
        RESET = 1,
        KEEP_APPEND = 2,
        KEEP_PREPEND = 3,
        KEEP_INSERT = 4,
    };
    Q_ENUM(InsertMode)
    enum InsertReason : quint8 {
        REASON_OTHER = 0,
        REASON_GET_ROWS = 1,
        REASON_FETCH_MORE = 2,
        REASON_ROWS_INSERTED = 3,
        REASON_ROWS_INSERTED_NEW_SELF = 4,
        REASON_ROWS_INSERTED_NEW_OTHER = 5,
        REASON_ROWS_UPDATED = 6,
        REASON_ROW_REPLACED = 7,
        REASON_ROWS_REMOVED = 8,
        REASON_ROWS_CLEARED = 9,
    };
    Q_ENUM(InsertReason)
    enum ScrollDirection : quint8 { FORWARD = 0, BACKWARD = 1 };
    Q_ENUM(ScrollDirection)

    explicit DbPageModel(QObject *parent = nullptr);
    // A rangeSize of 0 or less becomes 100.
    DbPageModel(int rangeSize, const PersistorPtr &persistor, QObject *parent = nullptr);
    ~DbPageModel() override;

    bool reversed() const { return m_reversed; }
    void setReversed(bool reversed);
    int rangeSize() const { return m_rangeSize; }
    // Takes effect at the next load; not clamped.
    void setRangeSize(int rangeSize);
    PersistorPtr persistor() const { return m_persistor; }
    // Follows the new persistor from now on; the window is not reloaded.
    void setPersistor(const PersistorPtr &persistor);
    QList<OrderedColumn> orderedColumns() const { return m_orderedColumns; }
    QList<OrderedColumn> reversedOrderedColumns() const { return m_reversedOrderedColumns; }
    void setOrderedColumns(const QList<OrderedColumn> &columns);
    Condition filterCondition() const { return m_filterCondition; }
    void setFilterCondition(const Condition &condition);
    ModelState state() const { return m_state; }
    void setState(ModelState state);
    bool canFetchMoreForwards() const { return m_canFetchMoreForwards; }
    bool canFetchMoreBackwards() const { return m_canFetchMoreBackwards; }
    // The first and last record of the whole filtered set; null when it is empty. A load finds an
    // end only when the window reaches it; the other ends are read when asked for.
    PersistableObjectPtr firstRecord() const;
    PersistableObjectPtr lastRecord() const;
    const PersistableObjectPtrVector &rangeRecords() const { return m_rangeRecords; }
    int rowCount() const { return int(m_rangeRecords.size()); }

    void connectPersistor();
    void disconnectPersistor();
    // Whether the last column is a unique field of the persistor: a total order for keyset paging.
    bool checkOrderedColumns(const QList<OrderedColumn> &columns) const;

    // The window record of id and its row; null and -1 when it is not in the window.
    PersistableObjectPtr recordById(const QVariant &id, int &index) const;
    int recordIndexById(const QString &id) const;
    int recordIndexByObject(const PersistableObjectPtr &record) const;
    QVariant persistableObjectIdVariant(const PersistableObjectPtr &record) const;
    QString persistableObjectIdValue(const PersistableObjectPtr &record) const;
    QList<QString> persistableObjectIdValues(const PersistableObjectPtrVector &records) const;
    // The filtered records from the window's first to its last record; empty for an empty window.
    Condition inRangeCondition() const;
    // Sends the flags again (KEEP_ALL, REASON_OTHER).
    void reportState();

    // Store the flag; no signal. Clearing the window sets both flags directly, not through these.
    virtual void setCanFetchMoreForwards(bool canFetchMore);
    virtual void setCanFetchMoreBackwards(bool canFetchMore);

public slots:
    void getRows(const dwel::persistor::Condition &filterCondition, const QVariant &fromId,
                 bool reversed);
    void getRows(const dwel::persistor::Condition &filterCondition, const QVariant &fromId);
    void getRows(const dwel::persistor::Condition &filterCondition);
    void getRows();
    // Applies a new filter to the loaded window where it stands: rows that no longer pass leave
    // it (rowRemoved, topped up at the ends as after a removal), records that now pass and sort
    // between its first and last row enter at their rows (insertRow). When more than rangeSize
    // records would enter, the window is loaded again around its first row that still passes;
    // an empty or never loaded window is loaded as getRows does.
    void refilter(const dwel::persistor::Condition &filterCondition);
    // Loads floor(rangeSize * rangeRatio) records past that end, at least 1 and at most rangeSize;
    // with nothing more that way it only sends the flags again.
    void fetchMore(dwel::persistor::DbPageModel::ScrollDirection direction, double rangeRatio);
    void fetchMore(dwel::persistor::DbPageModel::ScrollDirection direction);

signals:
    void sendRows(dwel::persistor::DbPageModel::InsertMode insertMode,
                  dwel::persistor::DbPageModel::InsertReason insertReason, int keepCount,
                  const dwel::persistor::PersistableObjectPtrVector &records,
                  bool canFetchMoreForwards, bool canFetchMoreBackwards);
    void insertRow(int rowIndex, const dwel::persistor::PersistableObjectPtrVector &records);
    void rowRemoved(int rowIndex, int count);
    void rowChanged(int rowIndex, const dwel::persistor::PersistableObjectPtr &record,
                    int ctx = -1);
    void reversedChanged();
    void rangeSizeChanged();
    void persistorChanged();

protected:
    // The hooks of a subclass. They run in the middle of a change of the window, before it is
    // announced: they may read the public accessors and the persistor, but must not call getRows
    // or fetchMore.

    // Asked before a load of getRows (or a reload) replaces the window: records is the new window,
    // record the one found for the requested id (null when none was asked, found or passing the
    // filter), index its row in records or -1. False keeps the window and its flags as they were
    // and sends nothing (the set's first and last record are refreshed already).
    virtual bool validateGetRowsRange(const PersistableObjectPtrVector &records,
                                      const PersistableObjectPtr &record, int index);
    // Asked before a page is merged in, by fetchMore or by insertions handed over at an end:
    // records is the window as it would be after the merge and trim, edgeRecord the window's end
    // record the page continues from (null for an empty window). False drops the page.
    virtual bool validateFetchMoreRange(const PersistableObjectPtrVector &records,
                                        const PersistableObjectPtr &edgeRecord, bool backward);
    // The reason announced for an insertion, refining REASON_ROWS_INSERTED (for example into
    // REASON_ROWS_INSERTED_NEW_SELF or _NEW_OTHER); records are the inserted ones, sorted.
    virtual InsertReason getSpecificInsertReason(InsertReason reason,
                                                 const PersistableObjectPtrVector &records) const;
    // True reloads the whole window (RESET, REASON_OTHER) on every insertion instead of placing
    // the new records.
    virtual bool resetOnRowsInserted();
    // Runs on each record as it enters the window (loads, pages, insertions, updates, top-ups),
    // before it is in place; it may complete the record, not the window.
    virtual void fillRecord(const PersistableObjectPtr &record) const;

private slots:
    void onRowsInserted(const dwel::persistor::Persistor::ObjectPtrVector &records);
    void onRowsUpdated(const dwel::persistor::Persistor::ObjectPtrVector &records, int ctx);
    void onRowReplaced(const dwel::persistor::Persistor::ObjectPtr &record, const QVariant &oldId);
    void onRowsRemoved(const dwel::persistor::Persistor::ObjectIdVector &ids);
    void onRowsCleared();

private:
    // Loading pages (DbPageModelLoading.cpp).
    // A window as a load of getRows found it, in window order.
    struct LoadedWindow
    {
        PersistableObjectPtrVector records;
        QList<QString> ids;
        PersistableObjectPtr anchor;
        int index = -1;
        bool moreBackwards = false;
        bool moreForwards = false;
    };
    void resetModel(InsertReason reason, const QVariant &fromId);
    // The window around the record of id, that record read by the first load; false, loading
    // nothing more, when no record of id passes the filter.
    bool loadAroundId(const QVariant &id, LoadedWindow &window);
    // The window at the set's start, or at its end when reversed.
    void loadFromEnd(LoadedWindow &window);
    // Merges loaded in at the end of edge, trimming the other end; ids are those of loaded. With
    // moreBeyond known (a page read one record further), only the trimmed end's flag is worked
    // out; otherwise both from the ends of the set.
    void processFetchMore(InsertReason reason, const PersistableObjectPtrVector &loaded,
                          const QList<QString> &ids, const PersistableObjectPtr &edge,
                          bool backward, std::optional<bool> moreBeyond = std::nullopt);
    void emitSendRows(InsertMode mode, InsertReason reason,
                      const PersistableObjectPtrVector &records);
    // The reads of the current filter and order.
    KeysetReads &reads() const;
    PersistableObjectPtrVector loadRecords(const Condition &condition,
                                           const QList<OrderedColumn> &columns, int limit,
                                           bool reverse) const;
    // The count filtered records after anchor (before it when backwards), in window order.
    PersistableObjectPtrVector loadFromRecord(const PersistableObjectPtr &anchor, int count,
                                              bool inclusive, bool backwards) const;
    // Whether the set goes on beyond the last row of a read (in read order).
    bool moreBeyond(const KeysetReads::Rows &rows, bool backwards) const;
    // Puts rows read backwards into window order.
    static void toWindowOrder(KeysetReads::Rows &rows);
    // The window's records and ids: those of front, then those of back.
    static void joinInto(LoadedWindow &window, KeysetReads::Rows front, KeysetReads::Rows back);
    int compare(const PersistableObjectPtr &a, const PersistableObjectPtr &b) const;
    // Whether end differs from edge: another record of the set lies beyond the window's edge.
    bool hasMoreBeyond(const PersistableObjectPtr &end, const PersistableObjectPtr &edge) const;
    // Refreshes the end record and can-fetch flag of each side that changed; true when a flag
    // changed.
    bool refreshEdges(bool beforeRange, bool afterRange);
    void updateFirstRecord();
    void updateLastRecord();
    void updateFirstLastRecords();
    // The ends as a window laid anew found them: an end the window reaches is known.
    void setEnds(const LoadedWindow &window);
    void updateCanFetchMore();
    void updateCanFetchMoreForwards();
    void updateCanFetchMoreBackwards();

    // Editing the window (DbPageModelWindow.cpp); each edit keeps the ids in step and runs
    // fillRecord on the records it adds. Where given, ids are those of records, in order.
    void setRangeRecords(const PersistableObjectPtrVector &records, const QList<QString> &ids);
    void prependRangeRecords(const PersistableObjectPtrVector &records, const QList<QString> &ids);
    void appendRangeRecords(const PersistableObjectPtrVector &records, const QList<QString> &ids);
    void insertRangeRecord(int row, const PersistableObjectPtr &record);
    void replaceRangeRecord(int row, const PersistableObjectPtr &record, const QVariant &oldId);
    void removeRangeRecords(int row, int count);
    void clearRangeRecords();
    void fillRecords(const PersistableObjectPtrVector &records) const;
    // Removes the rows (any order) in runs of adjacent rows, announcing each run; the number of
    // rows removed.
    int removeRows(QList<int> rows);
    // Removes the window rows of those ids that are in it, announcing each run; the number of
    // rows removed.
    int removeRangeRows(InsertReason reason, const QList<QString> &ids);

    // Following the persistor (DbPageModelFollowing.cpp).
    void handleInserted(const PersistableObjectPtrVector &records);
    void processInsertedRows(const PersistableObjectPtrVector &records);
    void processUpdatedRows(const PersistableObjectPtrVector &records, int ctx);
    void processReplacedRow(const PersistableObjectPtr &record, const QVariant &oldId);
    void processRemovedRows(InsertReason reason, const Persistor::ObjectIdVector &ids,
                            bool fixRangeSize, bool preferBackwardsLoading);
    // The records that pass the filter, in input order; rejected gets the ids of the others.
    PersistableObjectPtrVector passingFilter(const PersistableObjectPtrVector &records,
                                             Persistor::ObjectIdVector *rejected) const;
    // The records that pass the filter; the others leave the window.
    PersistableObjectPtrVector processFilteredRows(const PersistableObjectPtrVector &records);
    // Tops the window up from one end; false when it had no room.
    bool fillRangeRows(bool &loadedBackwards, bool &loadedForwards, bool backwardsLoading);
    // The same from that end, then, when there was room, from the other.
    bool tryFillRangeRows(bool &loadedBackwards, bool &loadedForwards, bool backwardsLoading);

    bool m_reversed = false;
    bool m_canFetchMoreForwards = false;
    bool m_canFetchMoreBackwards = false;
    ModelState m_state = STATE_IDLE;
    int m_rangeSize = 0;
    QList<OrderedColumn> m_orderedColumns;
    QList<OrderedColumn> m_reversedOrderedColumns;
    Condition m_filterCondition;
    // The set's ends, read when asked for while not known.
    mutable PersistableObjectPtr m_firstRecord;
    mutable PersistableObjectPtr m_lastRecord;
    mutable bool m_firstKnown = false;
    mutable bool m_lastKnown = false;
    mutable KeysetReads m_reads;
    PersistableObjectPtrVector m_rangeRecords;
    // The id of each window record, as text; a window is short enough to be searched.
    QList<QString> m_rangeIds;
    PersistorPtr m_persistor;
};

} // namespace dwel::persistor
