// Downloads and uploads of AvatarStorage.

#include "attachments/avatars/AvatarStorage.h"

#include "attachments/avatars/AvatarLogging.h"
#include "foundation/logger/BoolText.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/FileRequests.h"
#include "api/requests/PathId.h"
#include "crypto/engine/CryptoEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QUuid>

namespace {

// An empty result stands for both a file that cannot be opened and one with no content, so a
// caller needs only one check. The name passed as function goes into the log in place of this
// helper's own.
QByteArray readAll(const QString &path, const char *function)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcAvatarStorage)
            << function << "Failed to open file for reading:" << file.errorString();
        return {};
    }
    return file.readAll();
}

// Both bounds belong to the check: a file of 0 bytes fails, one of exactly kMaxDownloadBytes
// passes and one byte more fails. The download handlers ask this once the transfer has ended, and
// storeAvatar asks it again before it reads a whole envelope into memory.
bool isUsableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.size() > 0 && info.size() <= AvatarStorage::kMaxDownloadBytes;
}

} // namespace

// The url is either an https address or the uuid of a file on the server, and both branches write
// to the same kind of temporary target. Whichever branch runs has to remove that target when it
// ends, after storeAvatar has taken the picture from it.
void AvatarStorage::downloadImage(const QString &url, const QString &id, bool isPublic,
                                  bool avatarEdited, bool needDecrypt)
{
    qCDebug(lcAvatarStorage) << "downloadImage" << id << vorlane::boolText(isPublic)
                             << vorlane::boolText(avatarEdited) << vorlane::boolText(needDecrypt);
    // An id for which avatarName gives no name is refused here, before a request is made or a file
    // created.
    if (avatarName(id, QSize(), isPublic).isEmpty()) {
        qCWarning(lcAvatarStorage) << "downloadImage"
                                   << "Key names no avatar:" << id;
        return;
    }
    // "." is outside the key alphabet, so this name never belongs to a key.
    const QString target = m_publicFolder + QLatin1Char('/')
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".download");
    if (url.startsWith(QLatin1String("https://")))
        downloadOverHttps(url, id, target, isPublic, avatarEdited, needDecrypt);
    else
        downloadFromServer(url, id, target, isPublic, avatarEdited, needDecrypt);
}

// Streams the reply into target piece by piece and returns at once; the picture is stored from the
// finished handler. The flags and the id are copied into that handler, as the caller's references
// are gone by then.
void AvatarStorage::downloadOverHttps(const QString &url, const QString &id, const QString &target,
                                      bool isPublic, bool avatarEdited, bool needDecrypt)
{
    QNetworkReply *reply = m_network->get(QNetworkRequest(QUrl(url)));
    // The reply is the parent of the file object, so reply->deleteLater() also frees the file, and
    // the handlers can use both until then.
    auto *file = new QFile(target, reply);
    if (!file->open(QIODevice::Append)) {
        qCCritical(lcAvatarStorage) << "downloadImage"
                                    << "Failed to open file for writing:" << file->errorString();
        // No handler is connected yet, so the finished handler cannot clean up and the reply has
        // to be scheduled for deletion here.
        reply->abort();
        reply->deleteLater();
        return;
    }
    connect(reply, &QNetworkReply::readyRead, this, [reply, file] {
        if (reply->error() != QNetworkReply::NoError) {
            qCDebug(lcAvatarStorage) << "operator()"
                                     << "Avatar download read error" << reply->errorString();
            return;
        }
        // The bytes already on disk and those waiting are added before the write, so the file
        // never grows past the limit. With a limit of 1000, 900 bytes written and 200 waiting make
        // 1100 and the transfer stops at 900.
        if (file->size() + reply->bytesAvailable() > kMaxDownloadBytes) {
            qCWarning(lcAvatarStorage) << "operator()"
                                       << "Avatar download exceeds" << kMaxDownloadBytes << "bytes";
            // The abort ends in the finished handler with an error set, and that handler removes
            // the partial file.
            reply->abort();
            return;
        }
        file->write(reply->readAll());
    });
    connect(reply, &QNetworkReply::errorOccurred, this, [reply] {
        qCDebug(lcAvatarStorage) << "operator()"
                                 << "Avatar download error" << reply->errorString();
    });
    // Success, network errors and the abort for size all end here, so this is where the reply is
    // released and target removed.
    connect(reply, &QNetworkReply::finished, this, [=] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            qCDebug(lcAvatarStorage) << "operator()"
                                     << "Avatar download finished error" << reply->errorString();
            file->remove();
            return;
        }
        qCDebug(lcAvatarStorage) << "operator()"
                                 << "Avatar download finished" << id
                                 << "file size:" << file->size();
        // Closing writes out what is still buffered. isUsableFile and storeAvatar reach the file
        // by its path and would otherwise miss the tail of the picture.
        file->close();
        if (isUsableFile(target)) {
            storeAvatar(id, target, isPublic, avatarEdited, needDecrypt);
        } else {
            qCCritical(lcAvatarStorage) << "operator()"
                                        << "Avatar file does not exist or is empty:" << id;
        }
        // The target is only a stopover and goes whether or not storeAvatar could use it.
        QFile::remove(target);
    });
}

// Fetches the file through the app's own network manager, which writes it to target. No file of
// this name is made when the uuid is refused or there is no manager, so the early returns have
// nothing to remove.
void AvatarStorage::downloadFromServer(const QString &fileUuid, const QString &id,
                                       const QString &target, bool isPublic, bool avatarEdited,
                                       bool needDecrypt)
{
    if (!vorlane::PathId::isFileUuid(fileUuid)) {
        qCWarning(lcAvatarStorage) << "downloadImage"
                                   << "Refused file uuid";
        return;
    }
    if (!m_networkManager)
        return;
    auto *request = new vorlane::GetFileRequest(fileUuid, target, 0);
    request->onErrorOccurred([request] {
        qCDebug(lcAvatarStorage) << "Avatar GetFileRequest onErrorOccurred"
                                 << request->errorString();
    });
    request->onDownloadProgress([request](qint64 received, qint64 total) {
        // A large announced total stops the transfer early, and the received count covers a total
        // that is unknown or too small. The finished handler sees isAborted() and removes what was
        // written.
        if (received > kMaxDownloadBytes || total > kMaxDownloadBytes) {
            qCWarning(lcAvatarStorage) << "operator()"
                                       << "Avatar download exceeds" << kMaxDownloadBytes << "bytes";
            request->abort();
        }
    });
    // A copy of the pointer, so that the handler parses the answer with the manager that sent the
    // request, even if the member has changed by then.
    vorlane::NetworkManager *net = m_networkManager;
    request->onFinished([=] {
        if (request->isAborted() || !request->errors().isEmpty()) {
            // An aborted request may carry no error entry, and last() must not be called on an
            // empty list; the log shows 0 then.
            const int code = request->errors().isEmpty() ? 0 : request->errors().last().code;
            qCDebug(lcAvatarStorage)
                << "Avatar GetFileRequest failed" << request->errorString() << code;
            QFile::remove(target);
            return;
        }
        // A transfer without network errors can still carry an error answer from the server, so
        // the JSON is examined before the file is taken for a picture.
        vorlane::GetFileResponse response;
        response.fromJson(net->api()->getJsonResponse(request, true));
        if (response.errorCode() != 0) {
            qCCritical(lcAvatarStorage) << "Avatar GetFileRequest:" << response.errorCode() << ":"
                                        << response.errorMessage();
            QFile::remove(target);
            return;
        }
        qCDebug(lcAvatarStorage) << "Avatar GetFileRequest finished";
        if (!QFile::exists(target)) {
            qCCritical(lcAvatarStorage) << "Avatar GetFileRequest file does not exists!";
            return;
        }
        qCDebug(lcAvatarStorage) << "operator()"
                                 << "Avatar download finished" << id
                                 << "file size:" << QFileInfo(target).size();
        if (isUsableFile(target))
            storeAvatar(id, target, isPublic, avatarEdited, needDecrypt);
        else
            qCCritical(lcAvatarStorage) << "operator()"
                                        << "Avatar file does not exist or is empty:" << id;
        QFile::remove(target);
    });
    net->send(request, false);
}

// Stores the picture in the file at path under the given key. With needDecrypt the file holds an
// envelope and is overwritten with its plaintext, so path must be a file the caller can spare;
// both download handlers pass their temporary target. Each failure returns before saveImage, which
// leaves the stored avatar as it was.
void AvatarStorage::storeAvatar(const QString &id, const QString &path, bool isPublic,
                                bool avatarEdited, bool needDecrypt)
{
    const bool isSelf = isSelfPkHash(id);
    qCDebug(lcAvatarStorage) << "storeAvatar" << id << vorlane::boolText(isPublic)
                             << vorlane::boolText(avatarEdited) << vorlane::boolText(needDecrypt)
                             << vorlane::boolText(isSelf);
    if (needDecrypt) {
        if (!isUsableFile(path)) {
            qCCritical(lcAvatarStorage) << "storeAvatar"
                                        << "file does not exist or is empty:" << id;
            return;
        }
        QFile file(path);
        if (!m_networkManager || !file.open(QIODevice::ReadWrite)) {
            qCCritical(lcAvatarStorage) << "storeAvatar"
                                        << "Failed to open file for reading:" << file.errorString();
            return;
        }
        const vorlane::CryptoEngine *engine = m_networkManager->cryptoEngine();
        // On the main device there is no sync key: the envelope is sealed for its own key.
        const QByteArray plain
            = engine->rsaUnpackAndDecrypt(file.readAll(), engine->getSyncPrivKey());
        if (plain.isEmpty()) {
            qCCritical(lcAvatarStorage) << "storeAvatar"
                                        << "Failed to decrypt file";
            return;
        }
        // The plaintext replaces the envelope in place. Reading left the position at the end,
        // hence the seek, and the resize cuts the surplus: a 700-byte picture from a 1000-byte
        // envelope would otherwise keep 300 bytes of ciphertext behind it. The close flushes the
        // data before saveImage is given the path.
        file.seek(0);
        file.resize(plain.size());
        file.write(plain);
        file.close();
    }
    saveImage(id, path, isPublic, false);
    // A public picture of a contact is also saved as the non-public one, unless avatarEdited is
    // set. With isPublic true and avatarEdited false both variants are written; with both true
    // only the public one is, and the non-public picture stays. For the user's own key only the
    // variant asked for is written.
    if (!isSelf && !avatarEdited)
        saveImage(id, path, false, false);
}

// Returns the path of a sealed copy beside the original, such as "x.enc" for "x", or an empty
// string when there is nothing to upload. The caller owns that copy and must delete it. The
// network manager is used unchecked, so it has to be set before the call, as uploadImage makes
// sure.
QString AvatarStorage::sealForOwnDevices(const QString &id, const QString &path) const
{
    qCDebug(lcAvatarStorage) << "uploadImage"
                             << "Encrypting file";
    if (!QFileInfo::exists(path) || QFileInfo(path).size() == 0) {
        qCCritical(lcAvatarStorage) << "uploadImage"
                                    << "file does not exist or is empty:" << id;
        return {};
    }
    const vorlane::CryptoEngine *engine = m_networkManager->cryptoEngine();
    EVP_PKEY *syncKey = engine->getSyncPubKey();
    // Without a linked device there is nobody to hand the picture to.
    if (!syncKey) {
        qCInfo(lcAvatarStorage) << "uploadImage"
                                << "No own devices to send to:" << id;
        return {};
    }
    const QByteArray plain = readAll(path, "uploadImage");
    // An unreadable file and a failed encryption both leave sealed empty and share the error exit
    // below.
    const QByteArray sealed
        = plain.isEmpty() ? QByteArray() : engine->rsaEncryptAndPack(plain, syncKey);
    if (sealed.isEmpty()) {
        qCCritical(lcAvatarStorage) << "uploadImage"
                                    << "Failed to encrypt file";
        return {};
    }
    const QString sealedPath = path + QStringLiteral(".enc");
    QFile file(sealedPath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCCritical(lcAvatarStorage)
            << "uploadImage"
            << "Failed to open encrypted file for writing:" << file.errorString();
        return {};
    }
    // A short write, on a full disk for instance, must not leave a truncated envelope to be
    // uploaded.
    if (file.write(sealed) != sealed.size()) {
        file.close();
        QFile::remove(sealedPath);
        return {};
    }
    return sealedPath;
}

// Uploads the non-public picture of id and announces the file uuid the server assigns. The user's
// own avatar is sent as it is stored; those of contacts and of "favorites" are sealed for the
// user's other devices first, and are not sent at all if there are none.
void AvatarStorage::uploadImage(const QString &id)
{
    qCDebug(lcAvatarStorage) << "uploadImage" << id;
    const QString path = avatarName(id, QSize(), false);
    if (path.isEmpty() || !m_networkManager)
        return;
    const bool isOwn = id != QLatin1String("favorites") && isMyPkHash(id);
    const QString upload = isOwn ? path : sealForOwnDevices(id, path);
    if (upload.isEmpty())
        return;
    auto *request = new vorlane::PostFileRequest(upload);
    request->onUploadProgress([](qint64 sent, qint64 total) {
        qCDebug(lcAvatarStorage) << "AvatarStorage PostFileRequest progress:" << sent << "of"
                                 << total;
    });
    vorlane::NetworkManager *net = m_networkManager;
    request->onFinished([=] {
        // A path other than the original means a sealed copy was made. It is removed before the
        // result is looked at, so that no outcome leaves it behind, while the stored avatar is
        // never touched.
        if (upload != path)
            QFile::remove(upload);
        if (!request->errors().isEmpty() || request->isAborted()) {
            qCDebug(lcAvatarStorage)
                << "AvatarStorage PostFileRequest failed" << request->errorString();
            return;
        }
        vorlane::PostFileResponse response;
        response.fromJson(net->api()->getJsonResponse(request, true));
        if (response.errorCode() != 0) {
            qCCritical(lcAvatarStorage)
                << "uploadImage" << response.errorCode() << response.errorMessage();
            return;
        }
        announceUpload(id, response.fileUuid());
        qCDebug(lcAvatarStorage) << "AvatarStorage PostFileRequest finished" << response.fileUuid();
    });
    net->send(request, false);
}

// Exactly one signal is emitted for each upload. "favorites" is tested first, as in uploadImage,
// because it is a fixed name and not a key hash. Only the contact's signal carries a pkHash, since
// the other two already say whose picture it is.
void AvatarStorage::announceUpload(const QString &id, const QString &fileUuid)
{
    if (id == QLatin1String("favorites"))
        emit favoritesUpdated(QJsonObject {{QStringLiteral("fileUuid"), fileUuid}});
    else if (isMyPkHash(id))
        emit ownAvatarUploaded(fileUuid);
    else
        emit contactAvatarUploaded(
            QJsonObject {{QStringLiteral("pkHash"), id}, {QStringLiteral("fileUuid"), fileUuid}});
}
