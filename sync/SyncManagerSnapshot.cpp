// The snapshot after its download: unpacking, the encryption options, the password check
// against the key files, the keys-only linking and the hand-over to the database import.
#include "sync/SyncManager.h"

#include "api/ApiClient.h"
#include "app/account/Account.h"
#include "crypto/engine/CryptoEngine.h"
#include "foundation/config/Config.h"
#include "messenger/parsing/Base64Utils.h"
#include "sync/KeyFileBlock.h"
#include "sync/SnapshotArchive.h"
#include "sync/SyncLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace vorlane {

namespace {

// Takes a downloaded archive to a linked device. extractZipArchive unpacks it and chooses by
// content: with a database, checkPassword must first recover the private key from the key files
// and importDatabase then asks for the import; with only a key and certificate,
// completeKeysOnlyLinking ends the linking at once. The import reports back through finishImport,
// which accepts a result only while m_status is Importing. A refused password leaves the key files
// in place for another try through verifyPassword, while file errors set Error and clear the sync
// folder.
const QString kSnapshotDatabase = QStringLiteral("database_snapshot.sqlite3");
const QString kMainKeys = QStringLiteral("main.cr");
const QString kPeerKeys = QStringLiteral("up2p.cr");
const QString kPrivateKey = QStringLiteral("private");
const QString kCertificate = QStringLiteral("certificate");
constexpr int kUserEntersPassword = 2;
constexpr int kIvSize = 16;
constexpr int kKeySize = 32;

// Writes a key file the device keeps: owner-only from its creation.
bool writeOwnerOnly(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // write() may only fill the buffer, so flush() is needed to notice a failure such as a full
    // disk before the file counts as written.
    return file.write(data) == data.size() && file.flush();
}

} // namespace

void SyncManager::testExtract(const QString &fileUuid)
{
    // The slash is checked separately because the name must be a file directly in the sync folder,
    // not an entry in a folder below it.
    if (fileUuid.isEmpty() || !SnapshotArchive::isSafeEntryName(fileUuid)
        || fileUuid.contains(QLatin1Char('/')) || m_syncFolder.isEmpty())
        return;
    extractZipArchive(QDir(m_syncFolder).filePath(fileUuid));
}

void SyncManager::extractZipArchive(const QString &path)
{
    qCDebug(lcSync) << "extractZipArchive";
    const QString folder = QFileInfo(path).absolutePath();
    // The archive unpacks into the folder it lies in, using the sync password. The status becomes
    // Extracting only once this call has returned successfully.
    const SnapshotArchive::Result unpacked = SnapshotArchive::extract(path, folder, m_syncPass);
    if (unpacked.outcome != SnapshotArchive::Outcome::Unpacked) {
        QFile::remove(path);
        failWith(unpacked.outcome == SnapshotArchive::Outcome::TooLarge ? SnapshotTooLarge
                                                                        : SnapshotDamaged);
        cleanupSyncDir();
        return;
    }
    setStatus(Extracting);
    QFile::remove(path);
    // Without its database the key files would link the device with none of its history.
    if (unpacked.failedEntries.contains(kSnapshotDatabase)) {
        qCWarning(lcSync) << "extractZipArchive"
                          << "the snapshot database does not unpack";
        failWith(SnapshotDamaged);
        cleanupSyncDir();
        return;
    }
    const QDir target(folder);
    m_snapshotDbPath = target.filePath(kSnapshotDatabase);
    if (QFile::exists(m_snapshotDbPath)) {
        // False alone is not fatal: a table without a row also returns false but leaves the status
        // alone, and the linking goes on with the option values held so far. Only an unreadable
        // database, reported through failWith, stops here.
        if (!readEncryptionOpts(m_snapshotDbPath) && m_status == Error) {
            m_generalPassword.clear();
            cleanupSyncDir();
            return;
        }
        // Tried once at most, then forgotten.
        const QString storedPassword = std::exchange(m_generalPassword, QString());
        // In this mode the stored password is dropped untried and the linking waits in Verifying
        // until verifyPassword is called.
        if (m_encryptionMode == kUserEntersPassword) {
            setStatus(Verifying);
            return;
        }
        const CheckResult result = checkPassword(storedPassword);
        if (result == CheckResult::Accepted) {
            importDatabase(m_snapshotDbPath);
            return;
        }
        // A file error stays an error: asking for a password could not mend it.
        if (result == CheckResult::PasswordRefused && m_status != NotReady)
            setStatus(Verifying);
        return;
    }
    // An archive without a database is complete only with both files, as compressMasterZip packs
    // them. One without the other ends in Error.
    if (QFile::exists(target.filePath(kPrivateKey))
        && QFile::exists(target.filePath(kCertificate))) {
        completeKeysOnlyLinking();
        return;
    }
    setStatus(Error);
    cleanupSyncDir();
}

// Reads the single row that says how the key files are protected. The stored password stays in
// m_generalPassword only until extractZipArchive takes it out.
bool SyncManager::readEncryptionOpts(const QString &filePath)
{
    qCDebug(lcSync) << "read opts";
    try {
        SQLite::Database db(QFile::encodeName(filePath).toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement query(db,
                                "SELECT encryption_mode, password_strength, general_password "
                                "FROM Current_user_creds;");
        if (!query.executeStep())
            return false;
        m_encryptionMode = query.getColumn(0).getInt();
        m_passwordStrength = query.getColumn(1).getInt();
        m_generalPassword = QString::fromStdString(query.getColumn(2).getString());
        emit passwordStrengthChanged();
        return true;
    } catch (const std::exception &error) {
        qCWarning(lcSync) << "Can't open database" << error.what();
        failWith(SnapshotDamaged);
        return false;
    }
}

// False covers both a refused password and a file error. The caller can tell them apart by the
// passwordError signal in the first case and the Error status in the second.
bool SyncManager::verifyPassword(const QString &password)
{
    const CheckResult result = checkPassword(password);
    if (result != CheckResult::Accepted)
        return false;
    importDatabase(m_snapshotDbPath);
    return true;
}

// Checks a password by using it: the password's key opens three blocks of main.cr, in order a
// 32-byte AES key, a 16-byte iv and a 32-byte HMAC key, and the first and last of these open the
// private key in up2p.cr. A wrong size or an empty result counts as a refused password. Both key
// files are removed only on success, so a further try finds them.
SyncManager::CheckResult SyncManager::checkPassword(const QString &password)
{
    static const char *const where = "bool vorlane::SyncManager::verifyPassword(const QString&)";
    qCDebug(lcSync) << "verifyPassword"
                    << "start";
    const auto fileError = [this](const char *text) {
        qCWarning(lcSync) << where << text;
        setStatus(Error);
        cleanupSyncDir();
        return CheckResult::FileError;
    };
    const auto passwordRefused = [this] {
        emit passwordError();
        return CheckResult::PasswordRefused;
    };
    if (m_syncFolder.isEmpty())
        return fileError("no sync folder");
    const QDir folder(m_syncFolder);
    QFile mainKeys(folder.filePath(kMainKeys));
    if (!mainKeys.open(QIODevice::ReadOnly))
        return fileError("can't open main.cr");
    const QByteArray key = KeyFileBlock::passwordKey(password);
    BlockOutcome outcome = BlockOutcome::Read;
    // A key file too short for its blocks cannot be mended by another password.
    const auto shortFile = [&outcome] {
        return outcome == BlockOutcome::ShortFile;
    };
    const QByteArray aesKey = data_decrypt(&mainKeys, key, key, &outcome);
    // Has to come before the size test: a file that ends too early would also give a wrong size
    // and would have the user try passwords in vain. The same order holds for each block below.
    if (shortFile())
        return fileError("main.cr is too short");
    if (aesKey.size() != kKeySize) {
        qCWarning(lcSync) << where << "aesKey size expected:" << kKeySize
                          << "got:" << aesKey.size();
        return passwordRefused();
    }
    const QByteArray iv = data_decrypt(&mainKeys, key, key, &outcome);
    if (shortFile())
        return fileError("main.cr is too short");
    if (iv.size() != kIvSize) {
        qCWarning(lcSync) << where << "iv size expected:" << kIvSize << "got:" << iv.size();
        return passwordRefused();
    }
    const QByteArray hmacKey = data_decrypt(&mainKeys, key, key, &outcome);
    if (shortFile())
        return fileError("main.cr is too short");
    if (hmacKey.size() != kKeySize) {
        qCWarning(lcSync) << where << "hmacKey size expected:" << kKeySize
                          << "got:" << hmacKey.size();
        return passwordRefused();
    }
    mainKeys.close();
    QFile peerKeys(folder.filePath(kPeerKeys));
    if (!peerKeys.open(QIODevice::ReadOnly))
        return fileError("can't open up2p.cr");
    // The certificate's key does not come from the password, so this block can be read and written
    // out even if the private key after it is refused.
    const QByteArray certificateKey = KeyFileBlock::certificateKey();
    const QByteArray certificate
        = data_decrypt(&peerKeys, certificateKey, certificateKey, &outcome);
    if (shortFile())
        return fileError("up2p.cr is too short");
    if (certificate.isEmpty()) {
        qCWarning(lcSync) << where << "error reading cert";
        return passwordRefused();
    }
    if (!writeOwnerOnly(folder.filePath(kCertificate), certificate))
        return fileError("Error writing cert");
    const QByteArray privateKey = data_decrypt(&peerKeys, aesKey, hmacKey, &outcome);
    if (shortFile())
        return fileError("up2p.cr is too short");
    if (privateKey.isEmpty()) {
        qCWarning(lcSync) << where << "error reading pkey";
        return passwordRefused();
    }
    // Written last, so a private key file from this check means that the password opened every
    // block. removeSnapshotLeftovers relies on this file to tell a kept pair from a lone
    // certificate.
    if (!writeOwnerOnly(folder.filePath(kPrivateKey), privateKey))
        return fileError("Error writing pkey");
    peerKeys.close();
    // The key material is out: the unpacked key files are not needed any more.
    QFile::remove(folder.filePath(kMainKeys));
    QFile::remove(folder.filePath(kPeerKeys));
    m_crypto->loadSyncKey(folder.filePath(kPrivateKey));
    return CheckResult::Accepted;
}

void SyncManager::completeKeysOnlyLinking()
{
    qCDebug(lcSync) << "extractZipArchive"
                    << "Dev sync completed";
    const QDir folder(m_syncFolder);
    QFile::setPermissions(folder.filePath(kPrivateKey), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(folder.filePath(kCertificate), QFile::ReadOwner | QFile::WriteOwner);
    // The key has to be loaded before pkHashSync() is asked for its hash on the next line.
    m_crypto->loadSyncKey(folder.filePath(kPrivateKey));
    m_account->setSyncPkHash(QString::fromLatin1(m_crypto->pkHashSync()));
    m_account->setSyncId(m_syncId);
    // The account's new sync values are passed to storage before the server is told "synced".
    m_account->config()->sync();
    putSyncState(m_syncId, QStringLiteral("synced"));
    setStatus(Completed);
    emit syncCompleted();
    emit favoritesChatWanted();
    markLinked();
    // Drops the connection of an earlier linking, which would otherwise report its completion on
    // the same login.
    disconnect(m_completionConnection);
    m_completionConnection = connect(m_api, &ApiClient::loggedIn, this,
                                     &SyncManager::syncLoginCompleted, Qt::SingleShotConnection);
}

void SyncManager::importDatabase(const QString &filePath)
{
    qCDebug(lcSync) << "importDatabase";
    // Set before the signal, because a listener that finishes within the emit calls finishImport,
    // which refuses a result in any other status.
    setStatus(Importing);
    emit databaseImportRequested(filePath);
}

// Returns whether the result belonged to the current linking, not whether the import worked: a
// failed import that was awaited sets Error and still returns true.
bool SyncManager::finishImport(bool success, const QString &ownerPkHash, int leftOut)
{
    qCDebug(lcSync) << "finishImport" << success;
    if (m_status != Importing) {
        qCWarning(lcSync) << "finishImport"
                          << "the linking did not wait for this import, its result is refused";
        // The reset cleared the account while the import still wrote into it (or, failing,
        // put the account's earlier tables back), and the sync folder while the import still
        // had its database to open: what the import left there goes now, unless a new
        // linking has downloaded a snapshot meanwhile.
        if (std::exchange(m_importAbandoned, false)) {
            clearAccountData();
            // File names in the sync folder are fixed, so from Downloading on the same names may
            // belong to the new linking's snapshot.
            if (m_status < Downloading)
                removeImportLeftovers();
        }
        return false;
    }
    removeImportLeftovers();
    if (!success) {
        setStatus(Error);
        cleanupSyncDir();
        return true;
    }
    const QString owner = Utils::normalizePkHash(ownerPkHash);
    // Without an owner hash from the import, the hash of the key loaded by checkPassword is used.
    m_account->setSyncPkHash(owner.isEmpty() ? QString::fromLatin1(m_crypto->pkHashSync()) : owner);
    m_account->setSyncId(m_syncId);
    setImportLeftOut(leftOut);
    m_account->config()->sync();
    // Finished comes before the "synced" report, so when the server pushes that state back,
    // onLongPollMessageReceived treats it as a late echo. Completed follows only with the next
    // login.
    setStatus(Finished);
    putSyncState(m_syncId, QStringLiteral("synced"));
    markLinked();
    disconnect(m_completionConnection);
    // Connected before syncCompleted is emitted, so a login that a listener starts at once is not
    // missed.
    m_completionConnection = connect(
        m_api, &ApiClient::loggedIn, this,
        [this] {
            setStatus(Completed);
            emit syncLoginCompleted();
        },
        Qt::SingleShotConnection);
    emit syncCompleted();
    return true;
}

void SyncManager::removeImportLeftovers()
{
    if (m_syncFolder.isEmpty())
        return;
    const QDir folder(m_syncFolder);
    // The -wal and -shm files are SQLite's companions of the database. Left behind, they would lie
    // beside the next snapshot's database of the same name. The private key and certificate are
    // not in this list and stay.
    for (const QString &name : {kSnapshotDatabase, kSnapshotDatabase + QStringLiteral("-wal"),
                                kSnapshotDatabase + QStringLiteral("-shm"), kMainKeys, kPeerKeys})
        QFile::remove(folder.filePath(name));
}

// Clears the plain files of the sync folder, but keeps the private key and certificate if the
// private key is there.
void SyncManager::removeSnapshotLeftovers()
{
    if (m_syncFolder.isEmpty())
        return;
    const QDir folder(m_syncFolder);
    // The certificate alone is what a refused key password left.
    const bool keysKept = QFile::exists(folder.filePath(kPrivateKey));
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (keysKept && (name == kPrivateKey || name == kCertificate))
            continue;
        qCDebug(lcSync) << "removeSnapshotLeftovers" << name;
        QFile::remove(folder.filePath(name));
    }
}

// Packs this device's own key and certificate under the entry names extractZipArchive looks for.
// As no database goes in, the receiving side takes the keys-only path. The uuid of the uploaded
// file arrives later in m_fileUuid.
void SyncManager::compressMasterZip(const QString &password)
{
    const QDir folder(m_accountFolder);
    folder.mkpath(QStringLiteral("sync"));
    const QString archive = folder.filePath(QStringLiteral("sync/master.zip"));
    const QList<QPair<QString, QString>> entries
        = {{kPrivateKey, m_account->path(QStringLiteral("user.key"))},
           {kCertificate, m_account->path(QStringLiteral("user.crt"))}};
    if (!SnapshotArchive::create(archive, entries, password)) {
        qCWarning(lcSync) << "Can't create zip";
        return;
    }
    uploadSyncFile(archive);
}

} // namespace vorlane
