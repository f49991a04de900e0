// The reset of a secondary device to an unlinked one of a fresh identity, and the folder
// clean-ups it and the failed linkings use.
#include "sync/SyncManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "attachments/avatars/AvatarStorage.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "foundation/config/Config.h"
#include "sync/ImportBackup.h"
#include "sync/SyncLogging.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace vorlane {

namespace {

QString defaultContactName()
{
    const QString translated = qtTrId("Defaults.MyContactName");
    return translated == QLatin1String("Defaults.MyContactName") ? QStringLiteral("My contact")
                                                                 : translated;
}

// Removes the plain files of a folder but those named in keep; never works on an empty path.
void removePlainFiles(const QString &folderPath, const QSet<QString> &keep = {})
{
    if (folderPath.isEmpty())
        return;
    const QDir folder(folderPath);
    if (!folder.exists())
        return;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!keep.contains(name))
            QFile::remove(folder.filePath(name));
    }
}

} // namespace

void SyncManager::clearSlaveData()
{
    qCDebug(lcSync) << "clearSlaveData";
    if (m_isMaster) {
        // A main device holds the account itself: nothing of it is wiped.
        qCWarning(lcSync) << "clearSlaveData"
                          << "refused on a main device";
        return;
    }
    // The running import writes on: its end wipes again what the reset wipes now.
    m_importAbandoned = m_importAbandoned || m_status == Importing;
    const quint64 generation = ++m_resetGeneration;
    m_syncIdRetryMs = kSyncIdFirstRetryMs;
    setStatus(NotReady);
    disconnect(m_completionConnection);
    m_syncId.clear();
    emit syncIdChanged(m_syncId);
    emit syncLinkChanged();
    m_net->cleanQueue();
    m_api->setReady(false);
    // The linked account's keys, public keys and avatars go at once; the wipe of its tables and
    // files and the new key pair are made on the pool, so that the window keeps drawing the
    // linking page meanwhile.
    removePeerData();
    m_crypto->deleteSyncKey();
    for (const char *name : {"user.key", "userpub.key", "user.crt"})
        QFile::remove(m_account->path(QString::fromLatin1(name)));
    cleanupSyncDir();
    // A reset asked again while the last one's work runs (rare) waits for it: one at a time.
    m_reset.waitForFinished();
    m_reset = QtConcurrent::run(QThreadPool::globalInstance(), [this, generation] {
        wipeAccountTables();
        cleanupAttachments();
        CryptoEngine::KeyPairDer keys = CryptoEngine::newKeyPair();
        CryptoEngine::releaseThreadState();
        QMetaObject::invokeMethod(
            this,
            [this, generation, keys = std::move(keys)]() mutable {
                finishReset(generation, std::move(keys));
            },
            Qt::QueuedConnection);
    });
}

void SyncManager::finishReset(quint64 generation, CryptoEngine::KeyPairDer keys)
{
    // A later reset makes keys of its own and logs in once they are there.
    if (generation != m_resetGeneration)
        return;
    const bool done = m_crypto->adoptKeys(std::move(keys))
        && m_crypto->saveKeys(m_account->path(QStringLiteral("user.key")),
                              m_account->path(QStringLiteral("userpub.key")))
        && m_crypto->generateCert()
        && m_crypto->saveCert(m_account->path(QStringLiteral("user.crt")));
    if (!done)
        qCCritical(lcSync) << "Failed to regenerate account keys in clearSlaveData";
    emit slaveDataCleared();
    m_account->setSyncId(QString());
    m_account->setSyncPkHash(QString());
    m_account->setUserName(defaultContactName());
    m_account->setUserOrganization(QString());
    m_account->setUserPosition(QString());
    m_account->setUserAvatar(QString());
    // The setter only moves forward.
    m_account->config()->setValue(QStringLiteral("profile.lastUpdate"), 0);
    m_account->setFriendRequestTemplate(QString());
    m_account->setFriendsLastUpdate(0);
    m_account->setShortContactLink(QString());
    setImportLeftOut(0);
    m_needClear = false;
    m_fileUuid.clear();
    connectLoggedIn();
    m_api->logIn();
    m_api->startWsReconnectTimer(false);
}

void SyncManager::wipeAccountTables()
{
    if (!m_db)
        return;
    // Writers of other threads wait for the hold; the readable connection sees the tables
    // empty once it is released.
    m_db->holdWrites();
    m_db->clearPersistors();
    m_db->writableDatabase()->vacuum();
    m_db->releaseWrites();
}

void SyncManager::clearAccountData()
{
    if (m_db) {
        m_db->clearPersistors();
        m_db->vacuum();
    }
    removePeerData();
}

void SyncManager::removePeerData()
{
    m_crypto->deletePubkeys();
    if (m_avatars)
        m_avatars->cleanupStorage();
}

void SyncManager::cleanupSyncDir()
{
    removePlainFiles(m_syncFolder);
    // Folders come only from the nested entry names of an archive.
    if (m_syncFolder.isEmpty())
        return;
    const QDir folder(m_syncFolder);
    for (const QString &name :
         folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
        QDir(folder.filePath(name)).removeRecursively();
}

void SyncManager::cleanupAttachments()
{
    if (m_accountFolder.isEmpty())
        return;
    // The database as it was before an import that left records out stays until an import
    // places everything.
    static const QSet<QString> keep = {QStringLiteral("account.json"),
                                       QStringLiteral("vorlane.sqlite"),
                                       QStringLiteral("vorlane.sqlite-wal"),
                                       QStringLiteral("vorlane.sqlite-shm"),
                                       ImportBackup::keptPath(QStringLiteral("vorlane.sqlite")),
                                       QStringLiteral("database_version"),
                                       QStringLiteral("user.crt"),
                                       QStringLiteral("user.key"),
                                       QStringLiteral("userpub.key")};
    removePlainFiles(m_accountFolder, keep);
    QDir files(QDir(m_accountFolder).filePath(QStringLiteral("files")));
    files.removeRecursively();
    QDir(m_accountFolder).mkpath(QStringLiteral("files"));
}

} // namespace vorlane
