#pragma once

#include "persistor/Persistor.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class AppSettings;
class DatabaseManager;

namespace vorlane {

class LoadingTask;
class NetworkManager;

// The transfer stage of the attachment pipeline: records in Loading are uploaded (no server
// uuid yet) or downloaded (uuid set), at most "loadingManager.maxLoadingsCount" at a time,
// oldest first. The outcome goes into the record: Loaded with the server's uuid, or with the
// downloaded file; Error with bytesLoaded 0 and the carrying message marked "error". A record
// keeps one download file name across attempts. GUI thread; log category "LoadingManager".
class LoadingManager : public QObject
{
    Q_OBJECT

public:
    // Error codes of the outcome checks made here (beside the tasks' own).
    static constexpr int kNoFileUuid = 5;
    static constexpr int kIncompleteFile = 6;

    LoadingManager(NetworkManager *net, DatabaseManager *db, AppSettings *settings,
                   const QString &folder, QObject *parent = nullptr);
    ~LoadingManager() override;

    int runningCount() const { return m_running.size(); }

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

    NetworkManager *m_net;
    DatabaseManager *m_db;
    AppSettings *m_settings;
    QMap<qint64, QSharedPointer<LoadingTask>> m_running;
    QString m_folder;
};

} // namespace vorlane
