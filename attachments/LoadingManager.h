#pragma once

#include <QObject>
#include <QString>

class AppSettings;
class DatabaseManager;

namespace vorlane {

class NetworkManager;

// The upload and download tasks of attachments. Not built yet: there are no tasks to abort.
// GUI thread.
class LoadingManager : public QObject
{
    Q_OBJECT

public:
    LoadingManager(NetworkManager *net, DatabaseManager *db, AppSettings *settings,
                   const QString &accountPath, QObject *parent = nullptr);

public slots:
    void abortTasks() { }
};

} // namespace vorlane
