#pragma once

#include <QList>
#include <QPointer>

#include <functional>

namespace dwel::persistor {

class PersistorDatabase;

// The open write transaction of a connection (PersistorDatabase::beginWriteTransaction) and the
// change notifications that wait in it. The notifications run, in arrival order, after the
// transaction's COMMIT; a rollback or a failed COMMIT drops them. A transaction released without
// being ended rolls back.
class PersistorTransaction
{
public:
    explicit PersistorTransaction(PersistorDatabase *database);
    virtual ~PersistorTransaction();

    PersistorTransaction(const PersistorTransaction &) = delete;
    PersistorTransaction &operator=(const PersistorTransaction &) = delete;

    bool isFinished() const { return m_finished; }
    void setFinished() { m_finished = true; }

    void addChange(const std::function<void()> &change);
    int changeCount() const { return int(m_changes.size()); }
    // Drops the notifications queued after the first count (those of writes taken back).
    void dropChangesAfter(int count);
    // Runs the queued notifications in order and empties the queue.
    void emitChanges();
    void clearChanges();

private:
    bool m_finished = false;
    QPointer<PersistorDatabase> m_database;
    QList<std::function<void()>> m_changes;
};

} // namespace dwel::persistor
