// The download of the main device's snapshot file and its size and digest checks.
#include "sync/SyncManager.h"

#include "api/ApiClient.h"
#include "api/requests/FileRequests.h"
#include "sync/SyncLogging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vorlane {

namespace {

// Fetches one snapshot into the sync folder and passes it to extractZipArchive once its size and
// digest fit. A uuid enters at onSyncFileUuidReceived, startDownload sends the request, and
// onDownloadFinished judges the result: it moves on, starts the transfer again with a higher
// attempt number, or ends in Error. The shared m_status decides whether a new snapshot is
// accepted, and a change away from Downloading aborts the running request. m_fileUuid remembers
// the snapshot, so a repeated notice of it is ignored.
constexpr int kEtagDigestLength = 32;

// A file uuid names a file of the sync folder: one path component of expected characters.
bool isUsableFileUuid(const QString &fileUuid)
{
    // Neither dots nor path separators match, so the joined path stays directly inside the sync
    // folder: a hyphenated uuid of 36 characters passes, "../x" and an empty string do not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return pattern.match(fileUuid).hasMatch();
}

} // namespace

void SyncManager::onSyncFileUuidReceived(const QString &fileUuid)
{
    qCDebug(lcSync) << "onSyncFileUuidReceived"
                    << "Incoming sync file";
    if (fileUuid == m_fileUuid)
        return;
    // One snapshot at a time: another one waits until this one is imported or failed.
    if (m_status == Extracting || m_status == Verifying || m_status == Importing) {
        qCWarning(lcSync) << "onSyncFileUuidReceived"
                          << "a snapshot is being handled, the new one is refused";
        return;
    }
    // Refused before m_fileUuid is set, so a bad uuid leaves no trace. With an empty folder QDir
    // would resolve the name against the working directory.
    if (!isUsableFileUuid(fileUuid) || m_syncFolder.isEmpty()) {
        qCWarning(lcSync) << "onSyncFileUuidReceived"
                          << "file uuid refused";
        return;
    }
    m_fileUuid = fileUuid;
    emit fileUuidChanged();
    startDownload(fileUuid, 1);
}

void SyncManager::startDownload(const QString &fileUuid, int attempt)
{
    const QString path = QDir(m_syncFolder).filePath(fileUuid);
    QFile::remove(path); // the request appends to its file
    auto *request = new GetFileRequest(fileUuid, path, 0);
    request->setPriority(kSyncRequestPriority);
    m_download = request;
    // A cancel or a reset stops a transfer that is still running.
    connect(this, &SyncManager::statusChanged, request, [this, request] {
        if (m_status != Downloading && request->status() != dwel::network::Request::Finished)
            request->abort();
    });
    request->onDownloadProgress([this](qint64 received, qint64 total) {
        qCDebug(lcSync) << "SyncManager GetFileRequest progress:" << received << "of" << total;
        emit downloadProgress(received, total);
    });
    request->onStatusChanged([request] {
        qCDebug(lcSync) << "SyncManager GetFileRequest onStatusChanged" << request->status();
    });
    request->onErrorOccurred([request] {
        qCDebug(lcSync) << "SyncManager GetFileRequest onErrorOccurred" << request->errorString();
    });
    request->onFinished(
        [this, request, fileUuid, attempt] { onDownloadFinished(request, fileUuid, attempt); });
    send(request);
    setStatus(Downloading);
    putSyncState(m_syncId, QStringLiteral("started"));
}

void SyncManager::onDownloadFinished(GetFileRequest *request, const QString &fileUuid, int attempt)
{
    const QString path = request->downloadFilePath();
    if (request->isAborted() || !request->errors().isEmpty()) {
        qCDebug(lcSync) << "SyncManager GetFileRequest failed";
        QFile::remove(path);
        // After a cancel or reset the status has already moved on and must not be overwritten with
        // Error; only a transfer that failed by itself still finds Downloading here.
        if (m_status == Downloading)
            setStatus(Error);
        return;
    }
    // The server can answer with an error object instead of the file, so its error code is read
    // before the size and digest are compared.
    GetFileResponse response;
    response.fromJson(m_api->getJsonResponse(request, true));
    if (response.errorCode() != 0) {
        qCCritical(lcSync) << "SyncManager GetFileRequest:" << response.errorCode() << ":"
                           << response.errorMessage();
        QFile::remove(path);
        setStatus(Error);
        return;
    }
    if (!downloadMatches(request, path)) {
        QFile::remove(path);
        // Attempts count from 1. With a limit of 3, mismatches on attempts 1 and 2 start a new
        // download from an empty file, and a mismatch on attempt 3 gives up.
        if (attempt >= kMaxDownloadAttempts) {
            qCCritical(lcSync) << "SyncManager GetFileRequest"
                               << "giving up after" << attempt << "downloads";
            setStatus(Error);
            cleanupSyncDir();
            return;
        }
        startDownload(fileUuid, attempt + 1);
        return;
    }
    // A missing file can get past downloadMatches: without a content-length the expected size is
    // 0, QFileInfo also reports 0 for a missing file, and without an etag no digest is checked.
    if (!QFile::exists(path)) {
        qCCritical(lcSync) << "SyncManager GetFileRequest file does not exists!";
        setStatus(Error);
        return;
    }
    qCDebug(lcSync) << "SyncManager GetFileRequest file size:" << QFileInfo(path).size();
    extractZipArchive(path);
}

bool SyncManager::downloadMatches(GetFileRequest *request, const QString &path) const
{
    const qint64 expectedSize = request->responseHeader("content-length").trimmed().toLongLong();
    const QByteArray etag = request->responseHeader("etag");
    // The etag value is quoted: of a 34-byte header, the opening quote at index 0 is skipped and
    // the 32 hex digits at 1 to 32 are taken. A missing etag gives an empty digest, and then the
    // size alone decides.
    const QByteArray expectedMd5 = etag.mid(1, kEtagDigestLength);
    qCDebug(lcSync) << "SyncManager GetFileRequest finished"
                    << "Target file size:" << expectedSize << "Target md5:" << expectedMd5;
    if (QFileInfo(path).size() != expectedSize) {
        qCCritical(lcSync) << "SyncManager GetFileRequest file size mismatch!";
        return false;
    }
    if (expectedMd5.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcSync) << "SyncManager GetFileRequest error opening file!";
        return false;
    }
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!md5.addData(&file)) {
        qCCritical(lcSync) << "SyncManager GetFileRequest error hashing file!";
        return false;
    }
    // toHex() writes lowercase digits and the comparison is case-sensitive, so the digest in the
    // etag has to be lowercase as well.
    return md5.result().toHex() == expectedMd5;
}

} // namespace vorlane
