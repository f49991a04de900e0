/*
 * Turns an image id into a picture on a pool thread: it looks up the attachment record, skips an
 * attempt known to have failed, tries the preview cache, and only then decrypts the file and
 * scales the result. Each way out of load returns an image, null on failure, and run emits it, so
 * the waiting response finishes either way. The provider supplies what requests share: the reader,
 * the failed attempts, the decryptor and the files folder.
 */
#include "attachments/avatars/AsyncChatImageResponseRunnable.h"

#include "attachments/avatars/AttachmentDecryptor.h"
#include "attachments/avatars/ChatImageProvider.h"
#include "attachments/avatars/PreviewCache.h"

#include "database/DatabaseReader.h"
#include "proto/attachment.qpb.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatImageProvider, "chat_image_provider", QtDebugMsg)

namespace vorlane::quick {

namespace {

// Takes a bare number, or text with "original" in it and the number after its first slash:
// "original/42" gives 42. Text that is no number gives 0.
qint64 attachmentIdOf(const QString &id)
{
    QString text = id;
    if (id.contains(QLatin1String("original"))) {
        const qsizetype slash = id.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            text = id.mid(slash + 1);
    }
    return text.toLongLong();
}

// Names one attempt: the attachment, the size and the encrypted file as it is now, so that a
// file downloaded again is tried again.
QString attemptMark(const Proto::Attachment &record, const QSize &size)
{
    const QFileInfo info(record.encryptedPath());
    return QStringLiteral("%1 %2x%3 %4 %5")
        .arg(record.attachmentId())
        .arg(size.width())
        .arg(size.height())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

AsyncChatImageResponseRunnable::AsyncChatImageResponseRunnable(const QString &id,
                                                               const QSize &requestedSize,
                                                               ChatImageProvider *provider)
    : m_id(id), m_requestedSize(requestedSize), m_provider(provider)
{ }

void AsyncChatImageResponseRunnable::run()
{
    qCDebug(lcChatImageProvider) << "run" << m_id;
    emit done(load());
}

QImage AsyncChatImageResponseRunnable::load()
{
    // An unset QSize is -1 x -1 and passes this test; a side of exactly 0 ends the request before
    // the database is touched.
    if (m_requestedSize.width() == 0 || m_requestedSize.height() == 0)
        return {};
    DatabaseReader *reader = m_provider->threadReader();
    if (!reader)
        return {};
    const auto record = AttachmentDecryptor::loadRecord(*reader, attachmentIdOf(m_id));
    if (!record)
        return {};
    // Taken before the file is read, so a file replaced during decryption has another size or time
    // and is not held back by this failure.
    const QString mark = attemptMark(*record, m_requestedSize);
    if (m_provider->hasFailed(mark))
        return {};

    // A size with a negative side asks for the image as it is; only scaled ones are cached.
    const bool scale = m_requestedSize.isValid();
    const PreviewCache cache(m_provider->filesFolder(), record->internalFileName(), m_requestedSize,
                             AttachmentDecryptor::keysOf(*record));
    // A preview that does not decode is no failure: control falls through to the full decryption.
    if (scale && cache.exists()) {
        const QImage cached = QImage::fromData(cache.read());
        if (!cached.isNull())
            return cached;
    }

    QFile source(record->encryptedPath());
    // A file that cannot be opened is not marked as failed, so the next request tries it again.
    if (!source.open(QIODevice::ReadOnly)) {
        qCDebug(lcChatImageProvider) << "run"
                                     << "Can't open encrypted file" << record->encryptedPath();
        return {};
    }
    QByteArray plain;
    QBuffer output(&plain);
    output.open(QIODevice::WriteOnly);
    QImage image;
    // The bytes are parsed as an image only after decrypt returned true, so output of a failed
    // decryption never reaches the image reader.
    if (m_provider->decryptor()->decrypt(*reader, *record, &source, &output))
        image = QImage::fromData(plain);
    if (image.isNull()) {
        qCWarning(lcChatImageProvider)
            << "run"
            << "Attachment does not decrypt to an image" << record->attachmentId();
        m_provider->markFailed(mark);
        return {};
    }
    if (!scale)
        return image;
    // Both sides are taken as asked: a 400x200 picture requested at 100x100 is squeezed, not
    // cropped.
    image = image.scaled(m_requestedSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (cache.isUsable())
        cache.write(jpeg(image));
    return image;
}

} // namespace vorlane::quick
