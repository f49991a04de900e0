/*
 * Builds the attachment record for one entry of a message and shrinks the picture that serves as
 * its preview. makeAttachment fills the fields common to every kind, then addKind picks the
 * sub-record by message type and reads its details from the entry's "meta" map. For images and
 * videos the preview is taken from the packet's chunks by index and passes through
 * scaledPreviewData. A preview that is missing or unreadable leaves those bytes empty, and the
 * record is still returned.
 */
#include "messenger/parsing/AttacmentParser.h"

#include "foundation/text/DirectionControls.h"
#include "foundation/text/FileNameLength.h"
#include "messenger/parsing/MessageRequest.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLoggingCategory>

namespace vorlane {

namespace {

Q_LOGGING_CATEGORY(lcAttachmentParser, "AttacmentParser")

int readInt(const QVariantMap &map, const char *key)
{
    return int(readJsonInt64(map.value(QString::fromLatin1(key))));
}

// The shrunk chunk that meta "preview" names; empty when it names none.
QByteArray previewOf(const QVariantMap &meta, const QList<QByteArray> &chunks, qint64 attachmentId)
{
    // A missing key is told apart from a bad value: the first returns silently, the second logs a
    // warning.
    const auto preview = meta.constFind(QStringLiteral("preview"));
    if (preview == meta.constEnd())
        return {};
    bool ok = false;
    const qint64 index = preview->toLongLong(&ok);
    // toLongLong gives 0 on failure, so without the ok check a text such as "abc" would pick chunk
    // 0. With two chunks, 0 and 1 pass, while -1 and 2 are refused.
    if (!ok || index < 0 || index >= chunks.size()) {
        qCWarning(lcAttachmentParser) << "parseAttachment"
                                      << "Preview names no chunk of the packet; attachment"
                                      << attachmentId << "stored without it";
        return {};
    }
    return AttacmentParser::scaledPreviewData(chunks.at(index));
}

// A type that matches no branch adds no sub-record, and the common fields stand alone.
void addKind(Proto::Attachment &attachment, const QString &messageType, const QVariantMap &entry,
             const QList<QByteArray> &chunks)
{
    const QVariantMap meta = entry.value(QStringLiteral("meta")).toMap();
    if (messageType == u"image") {
        Proto::AttachmentImage &image = attachment.mutImage();
        image.setWidth(readInt(meta, "width"));
        image.setHeight(readInt(meta, "height"));
        image.setPreview(previewOf(meta, chunks, attachment.attachmentId()));
    } else if (messageType == u"document") {
        Proto::AttachmentDocument &document = attachment.mutDocument();
        document.setFileName(attachment.fileName());
        document.setFileSize(attachment.size());
    } else if (messageType == u"video") {
        Proto::AttachmentVideo &video = attachment.mutVideo();
        video.setWidth(readInt(meta, "width"));
        video.setHeight(readInt(meta, "height"));
        video.setDuration(readInt(meta, "duration"));
        video.setPreview(previewOf(meta, chunks, attachment.attachmentId()));
    } else if (messageType == u"contact") {
        attachment.mutContact().setContactName(meta.value(QStringLiteral("name")).toString());
    } else if (messageType == u"voice") {
        attachment.mutVoice().setDuration(readInt(meta, "duration"));
    } else if (messageType == u"location") {
        // The mutable accessor is called for its effect alone: it selects the location sub-record,
        // for which nothing is read from meta.
        attachment.mutLocation();
    }
}

} // namespace

QSharedPointer<Proto::Attachment>
AttacmentParser::makeAttachment(const QVariantMap &entry, const QString &messageType,
                                qint64 attachmentId, qint64 messageId, qint64 messageTime,
                                const QList<QByteArray> &chunks)
{
    qCDebug(lcAttachmentParser) << "parseAttachment" << attachmentId << messageId;
    const auto attachment = QSharedPointer<Proto::Attachment>::create();
    attachment->setAttachmentId(attachmentId);
    attachment->setRemoteAttachmentId(readJsonInt64(entry.value(QStringLiteral("documentid"))));
    attachment->setMessageId(messageId);
    attachment->setUuid(entry.value(QStringLiteral("documentuuid")).toString());
    attachment->setAesKey(entry.value(QStringLiteral("aes_key")).toString());
    attachment->setIv(entry.value(QStringLiteral("iv")).toString());
    attachment->setHmacKey(entry.value(QStringLiteral("hmac_key")).toString());
    // Direction controls go first, so the length limit applies to the characters that are kept.
    attachment->setFileName(dwel::text::boundedFileName(
        dwel::text::withoutDirectionControls(entry.value(QStringLiteral("filename")).toString())));
    attachment->setLoadingState(Proto::LoadingStateGadget::Loading);
    attachment->setTime(messageTime);
    attachment->setSize(readJsonInt64(entry.value(QStringLiteral("filesize"))));
    // Comes last: a document copies the file name and size set above, and the preview warning logs
    // the attachment id.
    addKind(*attachment, messageType, entry, chunks);
    return attachment;
}

QByteArray AttacmentParser::scaledPreviewData(const QByteArray &picture)
{
    const QImage image = QImage::fromData(picture);
    if (image.isNull())
        return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    // The longer side becomes 96: 1920 x 1080 gives 96 x 54. Smaller pictures are enlarged too, so
    // 48 x 24 gives 96 x 48.
    if (!writer.write(image.scaled(96, 96, Qt::KeepAspectRatio, Qt::FastTransformation))) {
        qCWarning(lcAttachmentParser) << "scaledPreviewData" << writer.errorString();
        return {};
    }
    return jpeg;
}

} // namespace vorlane
