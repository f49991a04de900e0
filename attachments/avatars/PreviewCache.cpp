/*
 * Keeps previews on disk encrypted with keys derived from those of the attachment. The constructor
 * derives the keys and then the path, and both stay empty for an attachment without keys, which
 * turns the other methods into no-ops. write() puts a fresh IV and the ciphertext into a temporary
 * file and renames it into place; read() takes the IV off the front, decrypts the rest and deletes
 * a file that fails.
 */
#include "attachments/avatars/PreviewCache.h"

#include "app/platform/PlainFileName.h"
#include "crypto/module/Hkdf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <openssl/rand.h>

#include <cstdio>

namespace vorlane {

namespace {

constexpr int kIvSize = 16;

FileKeys derivedKeys(const QString &internalFileName, const QSize &size, const FileKeys &keys)
{
    if (keys.aesKey.isEmpty())
        return {};
    // The name and the size are bound into the keys, so each preview size has its own. For the
    // name "abc" at 320 by 240 the info ends in "abc", a newline and "320x240".
    const QByteArray info = QByteArrayLiteral("vorlane preview cache 1\n")
        + internalFileName.toUtf8() + '\n' + QByteArray::number(size.width()) + 'x'
        + QByteArray::number(size.height());
    // The 48 bytes are split into 32 for the AES key and 16 for the HMAC key. The IV stays empty
    // because write() draws one each time.
    const QByteArray derived
        = CryptoModule::hkdfSha256(keys.aesKey + keys.iv + keys.hmacKey, info, 48);
    if (derived.isEmpty())
        return {};
    return {derived.left(32), QByteArray(), derived.mid(32)};
}

} // namespace

PreviewCache::PreviewCache(const QString &filesFolder, const QString &internalFileName,
                           const QSize &size, const FileKeys &attachmentKeys)
    : m_keys(derivedKeys(internalFileName, size, attachmentKeys))
{
    if (!m_keys.isEmpty())
        m_path = previewPath(filesFolder, internalFileName, size);
}

QString PreviewCache::previewPath(const QString &filesFolder, const QString &id, const QSize &size)
{
    if (!core::isPlainFileName(id))
        return {};
    const QString folder = filesFolder + QLatin1Char('/') + id;
    // Width and height are joined without a separator, so 320 by 240 gives "320240". Changing this
    // format would orphan the previews already on disk.
    const QByteArray name
        = QString::number(size.width()).toUtf8() + QString::number(size.height()).toUtf8();
    return folder + QLatin1Char('/')
        + QUuid::createUuidV5(QUuid::fromString(id), name).toString(QUuid::WithoutBraces);
}

bool PreviewCache::exists() const
{
    return isUsable() && QFile::exists(m_path);
}

QByteArray PreviewCache::read() const
{
    if (!isUsable())
        return {};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray iv = file.read(kIvSize);
    QByteArray encrypted = file.readAll();
    file.close();
    QBuffer input(&encrypted);
    QByteArray plain;
    QBuffer output(&plain);
    if (iv.size() != kIvSize || !input.open(QIODevice::ReadOnly)
        || !output.open(QIODevice::WriteOnly)
        || !FileCipher::decrypt(&input, &output, m_keys.aesKey, iv, m_keys.hmacKey)
        || plain.isEmpty()) {
        QFile::remove(m_path);
        return {};
    }
    return plain;
}

bool PreviewCache::write(const QByteArray &plain) const
{
    if (!isUsable() || plain.isEmpty())
        return false;
    QByteArray iv(kIvSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), kIvSize) != 1)
        return false;
    QDir().mkpath(QFileInfo(m_path).path());
    // The temporary file lies in the target's own folder, since rename cannot cross file systems.
    // Until auto-removal is switched off, each early return deletes it.
    QTemporaryFile staging(m_path + QStringLiteral(".XXXXXX"));
    if (!staging.open() || staging.write(iv) != kIvSize)
        return false;
    QByteArray content = plain;
    QBuffer input(&content);
    input.open(QIODevice::ReadOnly);
    if (FileCipher::encrypt(&input, &staging, m_keys.aesKey, iv, m_keys.hmacKey).isEmpty())
        return false;
    // rename(2) replaces an older cache file in one step; QFile::rename would refuse.
    if (std::rename(QFile::encodeName(staging.fileName()).constData(),
                    QFile::encodeName(m_path).constData())
        != 0)
        return false;
    // After the rename the temporary name no longer belongs to this object, so its destructor must
    // not delete by that name.
    staging.setAutoRemove(false);
    return true;
}

} // namespace vorlane
