// A desktop over an existing account folder that imports one snapshot and runs until it is
// killed: the other process of the test of a kill during the import. Prints "importing" once
// the import runs and "ended" with the status when it has ended.
//
//     sync_import_child ACCOUNT_FOLDER SNAPSHOT_ARCHIVE
#include "app/account/Account.h"
#include "app/account/ServerOverrideAccount.h"
#include "app/notifications/NotificationManagerDummy.h"
#include "messenger/Messenger.h"
#include "sync/SyncManager.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    Account account(QString::fromLocal8Bit(argv[1]));
    vorlane::Messenger messenger(
        &account, nullptr, std::make_unique<notifications::NotificationManagerDummy>(),
        std::make_unique<ServerOverrideAccount>(&account, QStringLiteral("http://127.0.0.1:9")));
    vorlane::SyncManager *sync = messenger.sync();
    const QString name = QStringLiteral("snapshot");
    if (!QFile::copy(QString::fromLocal8Bit(argv[2]), QDir(sync->syncFolder()).filePath(name)))
        return 3;
    QObject::connect(sync, &vorlane::SyncManager::statusChanged, &app, [sync] {
        if (sync->status() != vorlane::SyncManager::Importing)
            std::printf("ended %d\n", int(sync->status()));
        std::fflush(stdout);
    });
    sync->testExtract(name);
    if (sync->status() != vorlane::SyncManager::Importing)
        return 4;
    std::printf("importing\n");
    std::fflush(stdout);
    return app.exec();
}
