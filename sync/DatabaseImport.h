#pragma once

#include "sync/MainDeviceImport.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>

class Account;
class AvatarStorage;
class DatabaseManager;

namespace vorlane {

class NetworkManager;
class SyncManager;

// The import of the main device's database that answers the sync manager's
// databaseImportRequested with finishImport. The stages run as one task on a thread pool of
// their own, beside their row work, over a backup of the account database, holding its writes
// step by step (writers of other threads wait at most one step; nothing is refused): a run that
// fails puts the backup back, so the account database is as before (also without what others
// wrote meanwhile), and a process killed during the run finds it restored at its next start. A
// run that left records out (their keys held by rows of the account's own) still succeeds; the
// sync manager hears how many, and the backup is kept beside the database until a run places
// everything. The account's fields, avatars and public keys are written only after every stage
// succeeded; the account and the sync manager are touched on this object's thread only.
//
// Lives on the sync manager's thread; its destructor waits for a running task.
class DatabaseImport : public QObject
{
    Q_OBJECT

public:
    DatabaseImport(SyncManager *sync, Account *account, DatabaseManager *db, NetworkManager *net,
                   AvatarStorage *avatars, const QString &supportPkHash, QObject *parent = nullptr);
    ~DatabaseImport() override;

    bool isRunning() const { return m_task.isRunning(); }

public slots:
    void start(const QString &filePath);

signals:
    // After the sync manager has heard the result.
    void finished(bool success);

private:
    bool held(const std::function<bool()> &work) const;
    ImportOutcome runTask(const QString &filePath, const MainDeviceImport::Context &context);
    void complete(const ImportOutcome &outcome);

    SyncManager *m_sync;
    Account *m_account;
    DatabaseManager *m_db;
    NetworkManager *m_net;
    AvatarStorage *m_avatars;
    QString m_supportPkHash;
    // The task and its row work; a child, so destroyed after the task has ended, waiting for
    // what the task left running on it.
    QThreadPool *m_pool;
    QFuture<void> m_task;
};

} // namespace vorlane
