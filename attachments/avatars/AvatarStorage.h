#pragma once

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

class QNetworkAccessManager;

namespace vorlane {
class NetworkManager;
}

// Every avatar image of the account, as PNG files (naming in AvatarFiles): the private copy of a
// key in the private folder is what the user sees; the public copy in the public folder is what a
// contact published, kept for reverting a custom avatar. Scaled copies are made on first request
// and dropped by every save of their key.
//
// Avatars are downloaded over https:// or from the server's file store by uuid (at most
// kMaxDownloadBytes), and uploaded there: the own avatar as it is, every other key's (the
// favourites image, custom contact avatars) sealed for the account's sync key, since only the
// user's own devices may read it. What an upload announces to others is left to the managers
// above through ownAvatarUploaded, favoritesUpdated and contactAvatarUploaded.
//
// The network manager (for its crypto engine and the requests) is not owned. GUI thread, except
// getImage, getImagePath and avatarName, which the avatar image provider calls from its threads:
// they only read files and write scaled copies atomically.
class AvatarStorage : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxDownloadBytes = 16 * 1024 * 1024;
    static constexpr int kMaxSide = 1280;

    AvatarStorage(const QString &privateFolder, const QString &publicFolder,
                  vorlane::NetworkManager *networkManager, QObject *parent = nullptr);
    ~AvatarStorage() override;

    // Crops the region at topLeft of size out of the image file, clips it to a circle of half the
    // width and stores it as the private copy. False when the file does not load or the region
    // is empty (the stored copy stays), or when the new copy was not written.
    Q_INVOKABLE bool saveImage(const QString &id, const QString &path, const QPoint &topLeft,
                               const QSize &size);
    // Stores an image file as the copy of the chosen folder, or with an empty path removes that
    // folder's copies (and, for "favorites" with sendUpdate, tells the own devices). False when
    // the key names no avatar, the file does not load or the copy was not written.
    Q_INVOKABLE bool saveImage(const QString &id, const QString &path, bool isPublic = false,
                               bool sendUpdate = false);
    // Stores encoded image bytes as the base file; no copies are dropped, nothing is emitted.
    void saveImage(const QString &id, const QByteArray &bytes, bool isPublic);
    Q_INVOKABLE QString getImagePath(const QString &id, const QSize &size = QSize(),
                                     bool isPublic = false) const;
    Q_INVOKABLE void revertPublicImage(const QString &id);
    // url: an https:// address, or the uuid of a file in the server's store.
    Q_INVOKABLE void downloadImage(const QString &url, const QString &id, bool isPublic,
                                   bool avatarEdited = false, bool needDecrypt = false);
    Q_INVOKABLE void uploadImage(const QString &id);

    // The stored image at exactly size (a scaled copy made and kept on first request); null when
    // the key has no base file.
    QImage getImage(const QString &id, const QSize &size, bool isPublic) const;
    void cleanupStorage();
    // Finishes a download: opens a sealed file in place, then stores it.
    void storeAvatar(const QString &id, const QString &path, bool isPublic, bool avatarEdited,
                     bool needDecrypt);
    QString avatarName(const QString &id, const QSize &size, bool isPublic) const;

signals:
    void imageChanged(QString id);
    void publicImageChanged(QString id);
    // The own avatar was uploaded; the profile should now name fileUuid.
    void ownAvatarUploaded(QString fileUuid);
    // For the own devices: {"fileUuid": uuid}, an empty uuid when the image was removed.
    void favoritesUpdated(QJsonObject update);
    // For the own devices: {"pkHash", "fileUuid"} of a custom contact avatar.
    void contactAvatarUploaded(QJsonObject update);

private:
    QString folder(bool isPublic) const { return isPublic ? m_publicFolder : m_privateFolder; }
    bool isSelfPkHash(const QString &id) const;
    bool isMyPkHash(const QString &id) const;
    void downloadOverHttps(const QString &url, const QString &id, const QString &target,
                           bool isPublic, bool avatarEdited, bool needDecrypt);
    void downloadFromServer(const QString &fileUuid, const QString &id, const QString &target,
                            bool isPublic, bool avatarEdited, bool needDecrypt);
    // The sealed copy of the key's private base file, beside it; empty on failure.
    QString sealForOwnDevices(const QString &id, const QString &path) const;
    void announceUpload(const QString &id, const QString &fileUuid);

    QString m_privateFolder;
    QString m_publicFolder;
    QNetworkAccessManager *m_network;
    vorlane::NetworkManager *m_networkManager;
};
