#include "messenger/messages/MessageManager.h"

#include "api/NetworkManager.h"
#include "attachments/FileManager.h"
#include "attachments/media/VideoPreviewCreator.h"
#include "attachments/media/VideoProcessor.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "foundation/text/DirectionControls.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

namespace {

constexpr int kThumbnailSide = 96;
constexpr int kThumbnailQuality = 80;

QByteArray thumbnailOf(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage small
        = image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::FastTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return small.save(&buffer, "JPG", kThumbnailQuality) ? bytes : QByteArray();
}

// The kind sub-record, filled from the file.
void fillKind(Proto::Attachment *attachment, const QString &path, FileKind kind)
{
    switch (kind) {
    case FileKind::Image: {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        Proto::AttachmentImage record;
        record.setWidth(image.width());
        record.setHeight(image.height());
        record.setPreview(thumbnailOf(image));
        attachment->setImage(record);
        break;
    }
    case FileKind::Video: {
        const QImage frame = VideoPreviewCreator().createPreview(path, QSize());
        Proto::AttachmentVideo record;
        record.setIsVideoMessage(false);
        record.setWidth(frame.width());
        record.setHeight(frame.height());
        record.setDuration(VideoProcessor::getDurationInSeconds(path));
        record.setPreview(thumbnailOf(frame));
        attachment->setVideo(record);
        break;
    }
    case FileKind::Contact: {
        Proto::AttachmentContact record;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject card = QJsonDocument::fromJson(file.readAll()).object();
            record.setContactName(card.value(QStringLiteral("name")).toString());
            const QString hash = card.value(QStringLiteral("hashes"))
                                     .toObject()
                                     .value(QStringLiteral("software_p2p"))
                                     .toObject()
                                     .value(QStringLiteral("public_hash"))
                                     .toString();
            if (!hash.isEmpty())
                record.setPkHash(QString::fromLatin1(Utils::normalizeBase64Url(hash.toLatin1())));
        }
        attachment->setContact(record);
        break;
    }
    case FileKind::Document:
        attachment->setDocument(Proto::AttachmentDocument());
        break;
    case FileKind::None:
        break;
    }
}

bool isContactCard(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("contact"), Qt::CaseInsensitive) == 0;
}

// The kind by the file's suffix.
FileKind kindOfName(const QString &path)
{
    switch (AttachmentPreview::typeOfName(QFileInfo(path).fileName())) {
    case AttachmentPreview::Image:
        return FileKind::Image;
    case AttachmentPreview::Video:
        return FileKind::Video;
    default:
        return isContactCard(path) ? FileKind::Contact : FileKind::Document;
    }
}

// The kind by the type the picker gave the file.
FileKind kindOfPreview(const AttachmentPreview &preview, const QString &path)
{
    switch (preview.type()) {
    case AttachmentPreview::Image:
        return FileKind::Image;
    case AttachmentPreview::Video:
        return FileKind::Video;
    case AttachmentPreview::Document:
        return isContactCard(path) ? FileKind::Contact : FileKind::Document;
    case AttachmentPreview::Directory:
        break;
    }
    return isContactCard(path) ? FileKind::Contact : FileKind::None;
}

QString messageTypeOf(const Proto::Attachment &attachment)
{
    if (attachment.hasImage())
        return QStringLiteral("image");
    if (attachment.hasVideo())
        return QStringLiteral("video");
    if (attachment.hasContact())
        return QStringLiteral("contact");
    if (attachment.hasDocument())
        return QStringLiteral("document");
    return {};
}

} // namespace

qulonglong MessageManager::sendFileMessage(const QString &path, QSharedPointer<Peer> peer,
                                           const QString &replyMessageId, bool silent, qlonglong id,
                                           int compressionQuality)
{
    return storeFileMessage(path, kindOfName(path), peer, replyMessageId, silent, id,
                            compressionQuality);
}

qulonglong MessageManager::sendFileMessage(const AttachmentPreview &preview,
                                           QSharedPointer<Peer> peer, const QString &replyMessageId,
                                           bool silent, qlonglong id)
{
    const QString path = preview.localPath();
    return storeFileMessage(path, kindOfPreview(preview, path), peer, replyMessageId, silent, id,
                            int(preview.compressionQuality()));
}

void MessageManager::sendContactMessage(const QVariantList &contacts, const PeerData &receiver,
                                        const QString &replyMessageId)
{
    qCDebug(lcMessageManager) << "sendContactMessage" << contacts;
    for (const QVariant &contact : contacts) {
        const auto peer = QSharedPointer<Peer>::create(receiver);
        const QString path = m_files ? m_files->createContactFile(contact.toString()) : QString();
        if (path.isEmpty()) {
            qCWarning(lcMessageManager) << "sendContactMessage"
                                        << "No card for" << contact.toString();
            continue;
        }
        sendFileMessage(path, peer, replyMessageId, false, 0);
    }
}

qulonglong MessageManager::storeFileMessage(const QString &path, FileKind kind,
                                            const QSharedPointer<Peer> &peer,
                                            const QString &replyMessageId, bool silent,
                                            qlonglong id, int compressionQuality)
{
    if (!peer)
        return 0;
    qCDebug(lcMessageManager) << "sendFileMessage" << peer->peerId();
    const qint64 now = getCurrentMSecs();
    if (id == 0) {
        // The attachment takes the id and its message id + 1: both stay unique in their tables
        // (a message row may hold id + 1 already, ahead of the allocator: then the next pair).
        do
            id = m_ids.next(LocalIds::Attachments, m_ids.next(LocalIds::Messages, now));
        while (m_ids.next(LocalIds::Messages, id + 1) != id + 1);
    }
    const QFileInfo file(path);
    Proto::Attachment attachment;
    attachment.setAttachmentId(id);
    attachment.setRemoteAttachmentId(id);
    attachment.setFileName(dwel::text::withoutDirectionControls(file.fileName()));
    attachment.setDecryptedPath(path);
    attachment.setSize(file.exists() ? file.size() : 0);
    attachment.setLoadingState(Proto::LoadingStateGadget::Copying);
    attachment.setTime(now);
    attachment.setCompressionQuality(compressionQuality);
    qCDebug(lcMessageManager) << "sendFileMessage" << id << attachment.size();
    fillKind(&attachment, path, kind);

    Proto::Message message;
    message.setMessageId(id + 1);
    message.setRemoteMessageId(id + 1);
    message.setAttachmentId(id);
    message.setAttachmentFileName(attachment.fileName());
    bool isNumber = false;
    const qint64 reply = replyMessageId.toLongLong(&isNumber, 10);
    message.setReplyMessageId(isNumber ? reply : 0);
    message.setSenderPkHash(QString::fromLatin1(m_net->cryptoEngine()->pkHash()));
    if (peer->type() == PeerData::PeerTypeUser)
        message.setReceiverPkHash(peer->peerId());
    else if (peer->type() == PeerData::PeerTypeGroup)
        message.setGroupUuid(peer->peerId());
    message.setTime(now);
    message.setEditTime(-1);
    message.setStatus(statusToString(MessageStatusPersisted));
    message.setIncoming(false);
    message.setExpiration(-1);
    message.setSilent(silent);
    message.setMessageType(messageTypeOf(attachment));

    const auto transaction = m_db->beginWritableTransaction();
    // Both rows or neither, also inside the composer's open transaction.
    const bool ok = m_db->writeAtomically([&] {
        return m_db->wattachments()->persist({QProtobufPersistObject::create(attachment)}, -1)
            && m_db->wmessages()->persist({QProtobufPersistObject::create(message)}, -1);
    });
    m_db->endWritableTransaction(transaction, ok);
    if (!ok) {
        qCWarning(lcMessageManager) << "sendFileMessage"
                                    << "could not store the file message" << id;
        return 0;
    }
    syncFileMessages();
    return qulonglong(id + 1);
}

bool MessageManager::storeForwardedCopy(const Proto::Attachment &source, qint64 messageId,
                                        qint64 *attachmentId)
{
    const qint64 id = m_ids.next(LocalIds::Attachments, messageId);
    Proto::Attachment copy;
    copy.setAttachmentId(id);
    copy.setRemoteAttachmentId(id);
    copy.setMessageId(messageId);
    copy.setFileName(source.fileName());
    copy.setDecryptedPath(source.decryptedPath());
    copy.setSize(source.size());
    copy.setTime(messageId);
    copy.setCompressionQuality(source.compressionQuality());
    // From the copy stage on: the copy gets a file of its own, since the encryption stage removes
    // the pipeline's copy it encrypted, which the source would otherwise share.
    copy.setLoadingState(Proto::LoadingStateGadget::Copying);
    if (source.hasImage()) {
        Proto::AttachmentImage image;
        image.setWidth(source.image().width());
        image.setHeight(source.image().height());
        image.setPreview(source.image().preview());
        copy.setImage(image);
    } else if (source.hasVideo()) {
        Proto::AttachmentVideo video;
        video.setIsVideoMessage(source.video().isVideoMessage());
        video.setWidth(source.video().width());
        video.setHeight(source.video().height());
        video.setPreview(source.video().preview());
        copy.setVideo(video);
    } else if (source.hasContact()) {
        Proto::AttachmentContact contact;
        contact.setContactName(source.contact().contactName());
        copy.setContact(contact);
    } else if (source.hasDocument()) {
        copy.setDocument(Proto::AttachmentDocument());
    } else if (source.hasVoice()) {
        Proto::AttachmentVoice voice;
        voice.setDuration(source.voice().duration());
        copy.setVoice(voice);
    } else if (source.hasLocation()) {
        copy.setLocation(Proto::AttachmentLocation());
    }
    if (!m_db->wattachments()->persist({QProtobufPersistObject::create(copy)}, -1))
        return false;
    *attachmentId = id;
    return true;
}

} // namespace vorlane
