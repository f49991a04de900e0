#include "attachments/media/VideoPreviewCreator.h"

#include "attachments/avatars/AttachmentDecryptor.h"
#include "attachments/avatars/PreviewCache.h"
#include "attachments/media/MediaLogging.h"
#include "attachments/media/PreviewFailures.h"
#include "attachments/media/VideoProcessor.h"
#include "crypto/engine/DecryptingFileDevice.h"

#include "proto/attachment.qpb.h"

#include <QBuffer>
#include <QFile>

namespace vorlane {

namespace {

QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", -1);
    return bytes;
}

} // namespace

VideoPreviewCreator::VideoPreviewCreator(DatabaseReader *reader,
                                         const AttachmentDecryptor *decryptor,
                                         const QString &filesFolder, PreviewFailures *failures)
    : m_reader(reader), m_decryptor(decryptor), m_filesFolder(filesFolder), m_failures(failures)
{ }

QImage VideoPreviewCreator::createPreview(const QString &path, QSize size) const
{
    qCDebug(lcVideoPreviewCreator) << "createPreview" << path << size;
    VideoProcessor processor;
    return processor.getPreview(path, size);
}

QImage VideoPreviewCreator::createEncryptedPreview(const QString &attachmentId, QSize size,
                                                   QString *storedPath) const
{
    if (storedPath)
        storedPath->clear();
    qCDebug(lcVideoPreviewCreator) << "createEncryptedPreview" << attachmentId;
    if (size.width() == 0 || size.height() == 0 || !m_reader || !m_decryptor)
        return {};
    const auto record = AttachmentDecryptor::loadRecord(*m_reader, attachmentId.toLongLong());
    if (!record || !record->hasVideo())
        return {};
    if (m_failures && m_failures->contains(*record, size))
        return {};

    // Attachments sealed for a group's or the account's key have no keys a cache could be
    // derived from: their previews are made again at each request.
    const PreviewCache cache(m_filesFolder, record->internalFileName(), size,
                             AttachmentDecryptor::keysOf(*record));
    if (cache.exists()) {
        const QImage cached = QImage::fromData(cache.read());
        if (!cached.isNull()) {
            if (storedPath)
                *storedPath = cache.path();
            return cached;
        }
    }

    QImage frame;
    const FileKeys keys = AttachmentDecryptor::keysOf(*record);
    if (!keys.isEmpty()) {
        // Streamed: the device verifies the whole file once, then decrypts only the blocks the
        // decoder reads, so no copy of the video is held in memory.
        DecryptingFileDevice plain(record->encryptedPath(), keys);
        if (plain.open(QIODevice::ReadOnly))
            frame = VideoProcessor().getPreview(&plain, size);
    } else {
        // An envelope opens only whole (and is small).
        QFile source(record->encryptedPath());
        QByteArray plain;
        QBuffer output(&plain);
        if (source.open(QIODevice::ReadOnly) && output.open(QIODevice::WriteOnly)
            && m_decryptor->decrypt(*m_reader, *record, &source, &output))
            frame = VideoProcessor().getPreview(plain, size);
        plain.fill('\0');
    }
    if (frame.isNull()) {
        qCWarning(lcVideoPreviewCreator) << "createEncryptedPreview"
                                         << "Attachment gives no picture" << record->attachmentId();
        if (m_failures)
            m_failures->insert(*record, size);
        return {};
    }
    // A negative side asks for the picture as it is.
    if (size.isValid())
        frame = frame.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (cache.isUsable()) {
        if (cache.write(jpegOf(frame))) {
            if (storedPath)
                *storedPath = cache.path();
        } else {
            qCWarning(lcVideoPreviewCreator)
                << "createEncryptedPreview"
                << "Can't write the preview cache" << record->attachmentId();
        }
    }
    return frame;
}

} // namespace vorlane
