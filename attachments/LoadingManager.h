#pragma once

#include "persistor/Persistor.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

class AppSettings;
class DatabaseManager;

namespace vorlane {

class LoadingTask;
class NetworkManager;

// The transfer stage of the attachment pipeline: records in Loading are uploaded (no server
// uuid yet) or downloaded (uuid set), at most "loadingManager.maxLoadingsCount" at a time,
// oldest first. The outcome goes into the record: Loaded with the server's uuid, or with the
// downloaded file. A transfer that fails, or a download that ends short, goes again after a
// growing pause (the record stays in Loading meanwhile), up to kAttempts times in a row; then
// the record is in Error with bytesLoaded 0, the carrying message marked "error" and the last
// reason emitted with attachmentError and kept (lastError) until the record is transferred
// again or removed; it is not stored, so a restart forgets it. A record keeps one download file
// name across attempts and restarts, so a download cut by a pause or a kill continues its partial
// file. Cancelling (abortTasks, a pause, a removal) is no failure and writes nothing. GUI thread;
// log category "LoadingManager".
class LoadingManager : public QObject
{
    Q_OBJECT

public:
    // Error codes of the outcome checks made here (beside the tasks' own).
    static constexpr int kNoFileUuid = 5;
    static constexpr int kIncompleteFile = 6;
    // Transfers of one record in a row before it is in Error, and the first pause between them
    // (doubled after each failure).
    static constexpr int kAttempts = 5;
    static constexpr int kFirstRetryDelayMs = 1000;

    LoadingManager(NetworkManager *net, DatabaseManager *db, AppSettings *settings,
                   const QString &folder, QObject *parent = nullptr);
    ~LoadingManager() override;

    int runningCount() const { return m_running.size(); }
    // The reason the record's last transfer ended in Error in this run; false when there is none.
    bool lastError(qint64 attachmentId, int *errorCode, QString *category) const;

public slots:
    void tryStartNextLoad();
    void cancelIfNeeded(const dwel::persistor::Persistor::ObjectPtrVector &records);
    void abortTasks();

signals:
    void attachmentError(qlonglong attachmentId, int errorCode, const QString &category);

private:
    void onUploaded(qint64 attachmentId, const QString &uuid);
    void onDownloaded(qint64 attachmentId, const QString &name, const QString &path);
    void onFailed(qint64 attachmentId, int errorCode, const QByteArray &category);
    void onProgress(qint64 attachmentId, qint64 received, qint64 total);
    void onRemoved(const dwel::persistor::Persistor::ObjectIdVector &ids);
    void release(qint64 attachmentId);
    // Forgets the failures and the pause of a record that left the transfer queue.
    void forget(qint64 attachmentId);
    void armRetryTimer();

    NetworkManager *m_net;
    DatabaseManager *m_db;
    AppSettings *m_settings;
    QMap<qint64, QSharedPointer<LoadingTask>> m_running;
    QString m_folder;
    QHash<qint64, int> m_failures; // failed transfers in a row, by record
    QHash<qint64, QDeadlineTimer> m_retryAt; // records that wait before their next transfer
    QHash<qint64, QPair<int, QString>> m_lastErrors; // code and category, by record in Error
    QTimer m_retryTimer;
};

} // namespace vorlane
