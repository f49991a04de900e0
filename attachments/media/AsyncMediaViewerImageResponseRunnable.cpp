/*
 * Loads one image attachment on a pool thread: the id is parsed as a record number, the record is
 * read through the thread's own reader, and the file is decrypted in memory and decoded. Any
 * failure gives a null image, and done() is emitted in every case, so the waiting response always
 * finishes.
 */
#include "attachments/media/AsyncMediaViewerImageResponseRunnable.h"

#include "attachments/avatars/AttachmentDecryptor.h"
#include "attachments/media/MediaViewerImageProvider.h"

#include "proto/attachment.qpb.h"

#include <QBuffer>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMediaViewerImageProvider, "media_viewer_image_provider", QtDebugMsg)

namespace vorlane::quick {

AsyncMediaViewerImageResponseRunnable::AsyncMediaViewerImageResponseRunnable(
    const QString &id, QSize size, MediaViewerImageProvider *provider)
    : m_id(id), m_size(size), m_provider(provider)
{ }

void AsyncMediaViewerImageResponseRunnable::run()
{
    qCDebug(lcMediaViewerImageProvider) << "run" << m_id;
    emit done(load());
}

QImage AsyncMediaViewerImageResponseRunnable::load() const
{
    bool isNumber = false;
    const qint64 id = m_id.toLongLong(&isNumber);
    DatabaseReader *reader = isNumber ? m_provider->m_readers.local() : nullptr;
    if (!reader)
        return {};
    const auto record = AttachmentDecryptor::loadRecord(*reader, id);
    if (!record)
        return {};
    QFile source(record->encryptedPath());
    QByteArray plain;
    QBuffer output(&plain);
    QImage image;
    if (source.open(QIODevice::ReadOnly) && output.open(QIODevice::WriteOnly)
        && m_provider->m_decryptor->decrypt(*reader, *record, &source, &output))
        image = QImage::fromData(plain);
    // The decoded image holds its own pixels, so the decrypted bytes can be overwritten before
    // their memory is released.
    plain.fill('\0');
    return image;
}

} // namespace vorlane::quick
