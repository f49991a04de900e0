#pragma once

#include "api/SyncStatus.h"
#include "crypto/engine/CryptoEngine.h"

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

class Account;
class AppSettings;
class AvatarStorage;
class DatabaseManager;

namespace vorlane {

class ApiClient;
class GetFileRequest;
class NetworkManager;
class Request;

// Device linking. A main device is Completed from its start. A secondary device asks the
// server for a sync id, shows the sync link (id and a fresh password) for the main device to
// scan, downloads the snapshot the main device uploads, unpacks it into the folder "sync" of
// the account, checks the password against the key files and takes over the main device's
// keys; the database import itself is handed on through databaseImportRequested() and ends
// with finishImport().
//
// The key files that stay in "sync" ("private", "certificate") are owner-only; the snapshot
// database and the unpacked key files go when the import ends or fails, and what an abandoned
// linking left (a password prompt never answered) goes at the next start or login while no
// linking is under way. While a snapshot is downloaded, unpacked, checked or imported, a login
// leaves the linking alone; while one is unpacked, checked or imported, another one is refused.
// The password kept in the snapshot is forgotten once it was tried. Passwords, the sync link
// and key material are never logged. GUI thread.
class SyncManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString syncPass READ getSyncPass NOTIFY syncPassChanged)
    Q_PROPERTY(QString syncId READ getSyncId NOTIFY syncIdChanged)
    Q_PROPERTY(QString syncLink READ syncLink NOTIFY syncLinkChanged)
    Q_PROPERTY(QString fileUuid READ getFileUuid NOTIFY fileUuidChanged)
    Q_PROPERTY(int passwordStrength READ getPasswordStrength NOTIFY passwordStrengthChanged)
    Q_PROPERTY(bool haveLoginError READ getHaveLoginError NOTIFY haveLoginErrorChanged)
    Q_PROPERTY(int importLeftOut READ importLeftOut NOTIFY importLeftOutChanged)
    Q_PROPERTY(ErrorReason errorReason READ errorReason NOTIFY errorReasonChanged)

public:
    // The api layer's values, so that the login and the connection sequence read the same.
    enum Status {
        Null = int(SyncStatus::Null),
        NotReady = int(SyncStatus::NotReady),
        Ready = int(SyncStatus::Ready),
        Uploading = int(SyncStatus::Uploading),
        Downloading = int(SyncStatus::Downloading),
        Extracting = int(SyncStatus::Extracting),
        Verifying = int(SyncStatus::Verifying),
        Importing = int(SyncStatus::Importing),
        Error = int(SyncStatus::Error),
        Finished = int(SyncStatus::Finished),
        Completed = int(SyncStatus::Completed),
    };
    Q_ENUM(Status)

    // What the person is told of a linking that ended in Error; set with the status, and back to
    // NoErrorReason once the status leaves Error.
    enum ErrorReason {
        NoErrorReason,
        // The snapshot would unpack to more than the disk's free space or the archive's bound.
        SnapshotTooLarge,
        // The snapshot, or its database, does not read.
        SnapshotDamaged,
    };
    Q_ENUM(ErrorReason)

    // A failed sync id request is asked again after 1 s, doubling up to a minute.
    static constexpr int kSyncIdFirstRetryMs = 1000;
    static constexpr int kSyncIdLastRetryMs = 60000;

    // Deletions of a main device's own sync that the server still calls "created", before the
    // device leaves it alone; the looks at its state between them wait 1 s, doubling.
    static constexpr int kOwnSyncDeletions = 3;
    static constexpr int kOwnSyncFirstRetryMs = 1000;

    // Length and alphabet ("!" to "~") of the sync password.
    static constexpr int kSyncPassLength = 30;
    // Downloads of one snapshot file whose size or digest did not match, before giving up.
    static constexpr int kMaxDownloadAttempts = 5;
    static constexpr int kSyncRequestPriority = 10000;

    SyncManager(AppSettings *settings, Account *account, DatabaseManager *db, NetworkManager *net,
                AvatarStorage *avatarStorage, bool needClear, QObject *parent = nullptr);
    ~SyncManager() override;

    // The program's command line, read for the role ("master" as its last argument). Set by
    // the program before the messenger is built.
    static void setLaunchArguments(const QStringList &arguments);

    Status status() const { return m_status; }
    SyncStatus syncStatus() const { return static_cast<SyncStatus>(m_status); }
    bool isMaster() const { return m_isMaster; }
    // A desktop with an account of its own: it is no main device, none is linked to it and no
    // linking is under way.
    bool isStandalone() const;
    // Device linking leaves nothing to wait for: a main device, a linked desktop whose import
    // completed, or a standalone desktop.
    bool isSyncSettled() const;
    void setStatus(Status status);

    QString getSyncPass() const { return m_syncPass; }
    QString getSyncId() const { return m_syncId; }
    QString getFileUuid() const { return m_fileUuid; }
    int getPasswordStrength() const { return m_passwordStrength; }
    bool getHaveLoginError() const { return m_haveLoginError; }
    // "vorlane://sync?sync_id=...&password=...", empty until both are known and while a new
    // password is being drawn (the link shown must be the one the archive will be opened with).
    QString syncLink() const;
    // A snapshot is being downloaded, unpacked, checked or imported.
    bool isLinkingUnderWay() const;
    QString syncFolder() const { return m_syncFolder; }
    QString snapshotDatabasePath() const { return m_snapshotDbPath; }

    Q_INVOKABLE void generateSyncPass();
    Q_INVOKABLE void requestSyncId();
    Q_INVOKABLE void cancelSync();
    Q_INVOKABLE void compressMasterZip(const QString &password);
    Q_INVOKABLE void uploadSyncFile(const QString &filePath);
    Q_INVOKABLE void putSync(const QString &fileUuid, const QString &syncId);
    Q_INVOKABLE void getSync(bool isMaster);
    Q_INVOKABLE void deleteSync(const QString &syncId = QString(), bool isForce = false);
    Q_INVOKABLE void setSyncPassword(const QString &password);
    Q_INVOKABLE void testExtract(const QString &fileUuid);
    Q_INVOKABLE bool verifyPassword(const QString &password);
    // Resets a secondary device to an unlinked one of a fresh identity: status NotReady at once,
    // the tables wiped and new keys made on the thread pool, then slaveDataCleared() and a new
    // login.
    Q_INVOKABLE void clearSlaveData();
    Q_INVOKABLE QString getDeviceName() const;
    Q_INVOKABLE void tryLogin();
    Q_INVOKABLE void putSyncState(const QString &syncId, const QString &state);

    // The end of the database import: success leaves the device Finished (linked at the next
    // login), failure in Error with the folder cleaned. Either way the snapshot database goes.
    // ownerPkHash, the main device's own user as its database names it, becomes the account's
    // sync key hash; without one (a snapshot with no own user's hash) the sync key's own hash
    // does, so the device still starts as linked. leftOut, the main device's records a success
    // left out, is kept for the person (importLeftOut). Refused (false) when the linking no
    // longer waits for it: after a reset during the import, what the import wrote is wiped again.
    bool finishImport(bool success, const QString &ownerPkHash = QString(), int leftOut = 0);
    // The records the last import left out until the person was told (acknowledgeImportLeftOut),
    // across starts; 0 after a reset.
    int importLeftOut() const;
    ErrorReason errorReason() const { return m_errorReason; }
    Q_INVOKABLE void acknowledgeImportLeftOut();

public slots:
    void onLoggedIn();
    void onLongPollMessageReceived(const QByteArray &message);
    void onSyncFileUuidReceived(const QString &fileUuid);
    bool readEncryptionOpts(const QString &filePath);
    // Hands the snapshot database to the import (databaseImportRequested) and marks Importing.
    void importDatabase(const QString &filePath);
    void onLoginError();
    void onWantKeyIsSlave(bool isSlave);

signals:
    void statusChanged();
    void syncPutCompleted(QString result);
    void syncPutStateCompleted(QString result);
    void syncPassChanged(QString syncPass);
    void syncIdChanged(QString syncId);
    void syncSlavesReceived(QVariantList slaves);
    void fileUuidChanged();
    void downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void passwordError();
    void syncCompleted();
    void syncLoginCompleted();
    void passwordStrengthChanged();
    void syncRemoved();
    void haveLoginErrorChanged();
    void importLeftOutChanged();
    void errorReasonChanged();
    void syncLinkChanged();
    // The snapshot database is ready for the import, which ends with finishImport().
    void databaseImportRequested(QString filePath);
    // A linking without import finished: the favourites chat should exist.
    void favoritesChatWanted();
    // The reset forgot the account's data: the support group is no longer known.
    void slaveDataCleared();

private:
    // Why a key-file check stopped.
    enum class CheckResult { Accepted, PasswordRefused, FileError };

    void setupMainDevice();
    void setupSecondaryDevice(bool needClear);
    void connectLoggedIn();
    void setSyncId(const QString &syncId);
    void extractZipArchive(const QString &path);
    CheckResult checkPassword(const QString &password);
    void completeKeysOnlyLinking();
    void markLinked();
    void setImportLeftOut(int count);
    // Status Error, with what the person is told of it.
    void failWith(ErrorReason reason);
    void cleanupSyncDir();
    void cleanupAttachments();
    void removeImportLeftovers();
    // Everything in the sync folder but the key files a linked start loads.
    void removeSnapshotLeftovers();
    // The account's tables, public keys and avatars, as a reset leaves them.
    void clearAccountData();
    // The stored public keys and avatars of the people the account knew.
    void removePeerData();
    // The reset's wipe of the tables, on the pool's thread: under the hold of the writes.
    void wipeAccountTables();
    // The rest of the reset of the given generation, once its wipe is done and keys were made.
    void finishReset(quint64 generation, CryptoEngine::KeyPairDer keys);
    void startDownload(const QString &fileUuid, int attempt);
    void onDownloadFinished(GetFileRequest *request, const QString &fileUuid, int attempt);
    bool downloadMatches(GetFileRequest *request, const QString &path) const;
    void handleSyncStatePush(const QString &state);
    // A main device's own sync from its time as a secondary one, which the server still calls
    // "created": deleted, then looked at again a while later, up to kOwnSyncDeletions times.
    void deleteOwnSync();
    void lookAtOwnSyncLater();
    // A reset now would throw away an import under way or done (cancel, delete): refused.
    bool refusedWhileImporting(const char *operation) const;
    void send(Request *request);

    Account *m_account;
    DatabaseManager *m_db;
    NetworkManager *m_net;
    AvatarStorage *m_avatars;
    ApiClient *m_api;
    CryptoEngine *m_crypto;
    QString m_accountFolder;
    QString m_syncFolder;
    QString m_syncId;
    QString m_syncPass;
    QString m_fileUuid;
    int m_encryptionMode = 0;
    int m_passwordStrength = 0;
    QString m_generalPassword;
    QString m_snapshotDbPath;
    bool m_haveLoginError = false;
    // Delay before the sync id is asked again after an answer without one.
    int m_syncIdRetryMs = kSyncIdFirstRetryMs;
    // Deletions of the main device's own sync since the server last called it anything else.
    int m_ownSyncDeletions = 0;
    // Counts the resets: a sync id answer (or retry) from before the last one is dropped, so
    // that the id of the discarded account never reaches the link.
    quint64 m_resetGeneration = 0;
    bool m_isMaster = false;
    bool m_needClear = false;
    // Password draws started and not yet done.
    int m_syncPassDraws = 0;
    // A reset came while the import ran: its writes are undone when it ends.
    bool m_importAbandoned = false;
    Status m_status = Null;
    ErrorReason m_errorReason = NoErrorReason;
    QMetaObject::Connection m_loggedInConnection;
    // The next login's completion of a linking; a reset drops it.
    QMetaObject::Connection m_completionConnection;
    QPointer<GetFileRequest> m_download;
    // The last reset's work on the pool; the destructor waits for it.
    QFuture<void> m_reset;
};

} // namespace vorlane
