/*
 * Keeps avatar PNGs in a private and a public folder and signals when one changes. Saving from a
 * file drops the key's old scaled copies, writes the new base file and then signals; getImage
 * makes scaled copies again from that base when asked. A public save also fills an empty private
 * slot, and revertPublicImage brings the public picture back into the private folder.
 */
#include "attachments/avatars/AvatarStorage.h"

#include "attachments/avatars/AvatarFiles.h"
#include "attachments/avatars/AvatarLogging.h"
#include "foundation/logger/BoolText.h"

#include "api/NetworkManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/engine/KeyHash.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPainterPath>

namespace {

const QString kFavorites = QStringLiteral("favorites");

// Shrinks an image with a side above kMaxSide and keeps its proportions: 2560 x 1000 becomes 1280
// x 500. Smaller images are returned unchanged, never enlarged.
QImage capped(const QImage &image)
{
    if (image.width() <= AvatarStorage::kMaxSide && image.height() <= AvatarStorage::kMaxSide)
        return image;
    return image.scaled(AvatarStorage::kMaxSide, AvatarStorage::kMaxSide, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

// An empty canonical form never matches; otherwise two values that both lack one would count as
// equal.
bool isSameHash(const QString &id, const QByteArray &hash)
{
    const QByteArray canonical = vorlane::KeyHash::canonical(id.toLatin1());
    return !canonical.isEmpty() && canonical == vorlane::KeyHash::canonical(hash);
}

} // namespace

AvatarStorage::AvatarStorage(const QString &privateFolder, const QString &publicFolder,
                             vorlane::NetworkManager *networkManager, QObject *parent)
    : QObject(parent), m_privateFolder(privateFolder), m_publicFolder(publicFolder),
      m_network(new QNetworkAccessManager(this)), m_networkManager(networkManager)
{
    // https to plain http would let a network on the way change the image.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

AvatarStorage::~AvatarStorage() = default;

QString AvatarStorage::avatarName(const QString &id, const QSize &size, bool isPublic) const
{
    return AvatarFiles::path(folder(isPublic), id, size);
}

QString AvatarStorage::getImagePath(const QString &id, const QSize &size, bool isPublic) const
{
    const QString path = avatarName(id, size, isPublic);
    // Empty stands both for a key that names no file and for a file that is not there, so callers
    // need one test.
    return !path.isEmpty() && QFile::exists(path) ? path : QString();
}

QImage AvatarStorage::getImage(const QString &id, const QSize &size, bool isPublic) const
{
    const QString path = avatarName(id, size, isPublic);
    if (path.isEmpty())
        return {};
    // A scaled copy is found by its name alone, with no check against the age of the base file.
    // Code that changes the base therefore has to remove the copies, or views keep getting the old
    // picture.
    QImage image(path);
    if (!image.isNull())
        return image;
    const QString basePath = avatarName(id, QSize(), isPublic);
    // Without a size both paths are the same, and the base file has just failed to load, so it is
    // not tried twice.
    if (basePath != path && image.load(basePath)) {
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // The result of the write is not needed: if no copy was kept, the next request scales the
        // base again.
        AvatarFiles::writePng(image, path, 100);
        return image;
    }
    // Not a fault: a view may still ask for a photo that was removed since it took the address.
    qCInfo(lcAvatarStorage) << "getImage"
                            << "Avatar image not found for" << id << vorlane::boolText(isPublic);
    return {};
}

bool AvatarStorage::saveImage(const QString &id, const QString &path, const QPoint &topLeft,
                              const QSize &size)
{
    qCDebug(lcAvatarStorage) << "saveImage" << id << "file" << topLeft << size;
    const QString target = avatarName(id, QSize(), false);
    QImage source;
    // All checks come before the first removal, so a refused call leaves the stored files alone.
    if (target.isEmpty() || size.isEmpty() || !source.load(path))
        return false;
    // QImage::copy returns the full size asked for and pads what lies beyond the source, so the
    // region may reach over its edge.
    const QImage region = source.copy(QRect(topLeft, size));
    QImage image(region.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is read again for saving.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        // A 100 x 100 region gets a radius of 50 and becomes a circle; a taller one becomes a
        // capsule with round ends.
        const qreal radius = size.width() / 2;
        clip.addRoundedRect(QRectF(image.rect()), radius, radius, Qt::AbsoluteSize);
        painter.setClipPath(clip);
        painter.drawImage(0, 0, region);
    }
    // Only the scaled copies go here. The base file is replaced by the write itself, so the old
    // picture remains if that write fails.
    AvatarFiles::removeFiles(m_privateFolder, AvatarFiles::normalizedKey(id), false);
    if (!AvatarFiles::writePng(capped(image), target, 100))
        return false;
    emit imageChanged(id);
    return true;
}

bool AvatarStorage::saveImage(const QString &id, const QString &path, bool isPublic,
                              bool sendUpdate)
{
    qCDebug(lcAvatarStorage) << "saveImage" << id << "file" << vorlane::boolText(isPublic);
    const QString normalized = AvatarFiles::normalizedKey(id);
    if (normalized.isEmpty()) {
        qCWarning(lcAvatarStorage) << "saveImage"
                                   << "Key names no avatar:" << id;
        return false;
    }
    // The file is loaded before anything is removed, so one that does not load costs no stored
    // avatar. An empty path skips the load and means removal.
    QImage image;
    if (!path.isEmpty() && !image.load(path)) {
        qCCritical(lcAvatarStorage) << "saveImage"
                                    << "Failed to load image";
        return false;
    }
    AvatarFiles::removeFiles(folder(isPublic), normalized, true);
    if (!path.isEmpty()) {
        // The signal below goes out even when this write fails: the old files are already gone,
        // and views have to learn of it.
        const bool written
            = AvatarFiles::writePng(capped(image), avatarName(id, QSize(), isPublic), 87);
        if (isPublic) {
            emit publicImageChanged(id);
            // A public picture becomes the private one only where none is stored, so a custom
            // avatar stays. The inner call is a private save and does not come back here.
            if (getImagePath(id, QSize(), false).isEmpty())
                saveImage(id, path, false, false);
        } else {
            emit imageChanged(id);
        }
        return written;
    }
    // Only a removal gets this far, since a save with a picture has returned above; hence the
    // empty uuid.
    if (sendUpdate && id == kFavorites)
        emit favoritesUpdated(QJsonObject {{QStringLiteral("fileUuid"), QString()}});
    if (isPublic)
        emit publicImageChanged(id);
    else
        emit imageChanged(id);
    return true;
}

void AvatarStorage::saveImage(const QString &id, const QByteArray &bytes, bool isPublic)
{
    qCDebug(lcAvatarStorage) << "saveImage" << id << "image" << vorlane::boolText(isPublic);
    const QString target = avatarName(id, QSize(), isPublic);
    // Decoding and encoding again makes the stored file a PNG whatever format came in. Bytes that
    // do not decode change nothing.
    const QImage image = QImage::fromData(bytes);
    if (target.isEmpty() || image.isNull())
        return;
    AvatarFiles::writePng(image, target, 100);
}

void AvatarStorage::revertPublicImage(const QString &id)
{
    qCDebug(lcAvatarStorage) << "revertPublicImage" << id;
    const QString target = avatarName(id, QSize(), false);
    if (target.isEmpty())
        return;
    // The scaled copies were made from the custom avatar; they go with it.
    AvatarFiles::removeFiles(m_privateFolder, AvatarFiles::normalizedKey(id), true);
    // QFile::copy does not overwrite, so the private base file has to be gone by now. With no
    // public picture nothing is copied, and the key is left without a private avatar, which the
    // signal reports as well.
    const QString publicPath = getImagePath(id, QSize(), true);
    if (publicPath.isEmpty())
        qCWarning(lcAvatarStorage) << "revertPublicImage"
                                   << "Public avatar not found for" << id;
    else
        QFile::copy(publicPath, target);
    emit imageChanged(id);
}

void AvatarStorage::cleanupStorage()
{
    for (const bool isPublic : {false, true}) {
        QDir dir(folder(isPublic));
        // Takes in each file of the folder, hidden ones and those no key names included;
        // subfolders stay.
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            dir.remove(name);
            if (isPublic)
                emit publicImageChanged(name);
            else
                emit imageChanged(name);
        }
    }
}

bool AvatarStorage::isSelfPkHash(const QString &id) const
{
    return m_networkManager && isSameHash(id, m_networkManager->cryptoEngine()->pkHash());
}

// Accepts either of the engine's two hashes, pkHash and pkHashSync, where isSelfPkHash accepts the
// first alone. Without a network manager both answer false.
bool AvatarStorage::isMyPkHash(const QString &id) const
{
    if (!m_networkManager)
        return false;
    const vorlane::CryptoEngine *engine = m_networkManager->cryptoEngine();
    return isSameHash(id, engine->pkHash()) || isSameHash(id, engine->pkHashSync());
}
