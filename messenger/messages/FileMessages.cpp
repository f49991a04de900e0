/*
 * Stores an outgoing file as an attachment row and a message row, then moves the queue of unsent
 * messages forward. sendFileMessage describes the file with the helpers above it, writes both rows
 * in one transaction and calls syncFileMessages. That method looks at the head of the queue: it
 * waits for the head's upload, fails the head if its file could not go out, or passes control to
 * syncMessages when no upload is pending. An attachment's uuid is the sign that its file is on the
 * server.
 */
#include "messenger/messages/MessageManager.h"

#include "api/NetworkManager.h"
#include "attachments/media/VideoPreviewCreator.h"
#include "attachments/media/VideoProcessor.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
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

// Gives the JPEG bytes of a small preview, or an empty array when the image is null or cannot be
// encoded. The longer side becomes 96 and the ratio stays: 1920 x 1080 gives 96 x 54. Smaller
// images are scaled up to that size too.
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

// The kind sub-record by the file's suffix, filled from the file.
void fillKind(Proto::Attachment *attachment, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QStringList images {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                     QStringLiteral("png"), QStringLiteral("gif"),
                                     QStringLiteral("heic")};
    static const QStringList videos {QStringLiteral("3gp"),  QStringLiteral("mp4"),
                                     QStringLiteral("webm"), QStringLiteral("ts"),
                                     QStringLiteral("mkv"),  QStringLiteral("mov")};
    if (images.contains(suffix)) {
        QImageReader reader(path);
        // The suffix chose the image branch, but the content chooses the decoder, so a PNG file
        // named .jpg is still read.
        reader.setDecideFormatFromContent(true);
        // An unreadable file gives a null image: the attachment still counts as an image, with
        // width and height 0 and an empty preview.
        const QImage image = reader.read();
        Proto::AttachmentImage kind;
        kind.setWidth(image.width());
        kind.setHeight(image.height());
        kind.setPreview(thumbnailOf(image));
        attachment->setImage(kind);
    } else if (videos.contains(suffix)) {
        // Width, height and preview all come from this one frame; only the duration is read from
        // the video separately.
        const QImage frame = VideoPreviewCreator().createPreview(path, QSize());
        Proto::AttachmentVideo kind;
        kind.setIsVideoMessage(false);
        kind.setWidth(frame.width());
        kind.setHeight(frame.height());
        kind.setDuration(VideoProcessor::getDurationInSeconds(path));
        kind.setPreview(thumbnailOf(frame));
        attachment->setVideo(kind);
    } else if (suffix == QLatin1String("contact")) {
        Proto::AttachmentContact kind;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // Malformed JSON or a missing key yields empty objects and texts along the whole
            // chain, so a broken card gives an empty name and leaves the hash unset rather than
            // failing the send.
            const QJsonObject card = QJsonDocument::fromJson(file.readAll()).object();
            kind.setContactName(card.value(QStringLiteral("name")).toString());
            const QString hash = card.value(QStringLiteral("hashes"))
                                     .toObject()
                                     .value(QStringLiteral("software_p2p"))
                                     .toObject()
                                     .value(QStringLiteral("public_hash"))
                                     .toString();
            if (!hash.isEmpty())
                kind.setPkHash(QString::fromLatin1(Utils::normalizeBase64Url(hash.toLatin1())));
        }
        attachment->setContact(kind);
    } else {
        // The record is empty but has to be set: messageTypeOf recognises the kind by which record
        // is present.
        attachment->setDocument(Proto::AttachmentDocument());
    }
}

// Relies on fillKind having run first, as it sets one of these four records whatever the suffix
// is.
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

// Returns the id of the stored message, which is the attachment's id + 1, or 0 when there is no
// peer or the rows could not be stored. A result other than 0 means stored, not sent.
qulonglong MessageManager::sendFileMessage(const QString &path, QSharedPointer<Peer> peer,
                                           const QString &replyMessageId, bool silent, qlonglong id,
                                           int compressionQuality)
{
    if (!peer)
        return 0;
    qCDebug(lcMessageManager) << "sendFileMessage" << peer->peerId();
    // With a generated id of 5000 the attachment gets 5000 and the message 5001. An id given by
    // the caller is used as it stands and moves neither counter, so the caller must make sure that
    // both id and id + 1 are free.
    if (id == 0) {
        // The attachment takes the id and its message id + 1: both stay unique in their tables.
        id = m_ids.next(LocalIds::Attachments, m_ids.next(LocalIds::Messages, getCurrentMSecs()));
        m_ids.seed(LocalIds::Messages, id + 1);
    }
    const QFileInfo file(path);
    Proto::Attachment attachment;
    attachment.setAttachmentId(id);
    attachment.setRemoteAttachmentId(id);
    attachment.setFileName(file.fileName());
    attachment.setDecryptedPath(path);
    // A missing file does not stop the send here; it is stored with size 0.
    attachment.setSize(file.exists() ? file.size() : 0);
    attachment.setLoadingState(Proto::LoadingStateGadget::Copying);
    attachment.setTime(id);
    attachment.setCompressionQuality(compressionQuality);
    qCDebug(lcMessageManager) << "sendFileMessage" << id << attachment.size();
    fillKind(&attachment, path);

    Proto::Message message;
    message.setMessageId(id + 1);
    message.setRemoteMessageId(id + 1);
    message.setAttachmentId(id);
    message.setAttachmentFileName(attachment.fileName());
    bool isNumber = false;
    const qint64 reply = replyMessageId.toLongLong(&isNumber, 10);
    // Text that is not a decimal number, the empty text included, gives 0, which stands for no
    // reply.
    message.setReplyMessageId(isNumber ? reply : 0);
    message.setSenderPkHash(QString::fromLatin1(m_net->cryptoEngine()->pkHash()));
    if (peer->type() == PeerData::PeerTypeUser)
        message.setReceiverPkHash(peer->peerId());
    else if (peer->type() == PeerData::PeerTypeGroup)
        message.setGroupUuid(peer->peerId());
    // Message and attachment carry the same time, the attachment's id, although the message's own
    // id is one higher.
    message.setTime(id);
    message.setEditTime(-1);
    message.setStatus(statusToString(MessageStatusPersisted));
    message.setIncoming(false);
    // The value -1 means no expiry, so AutoRemoveMessagesMonitor leaves the message alone.
    message.setExpiration(-1);
    message.setSilent(silent);
    message.setMessageType(messageTypeOf(attachment));

    // Both rows are stored or neither is. A message row without its attachment would look to
    // syncFileMessages like one that has no file to wait for. When the first persist fails the
    // second is skipped, and ok tells the end of the transaction how it went.
    const auto transaction = m_db->beginWritableTransaction();
    bool ok = m_db->wattachments()->persist({QProtobufPersistObject::create(attachment)}, -1);
    ok = ok && m_db->wmessages()->persist({QProtobufPersistObject::create(message)}, -1);
    m_db->endWritableTransaction(transaction, ok);
    if (!ok) {
        qCWarning(lcMessageManager) << "sendFileMessage"
                                    << "could not store the file message" << id;
        return 0;
    }
    // Called after the transaction has ended, because it reads the queue and the attachment back
    // from the database.
    syncFileMessages();
    return qulonglong(id + 1);
}

void MessageManager::syncFileMessages()
{
    qCDebug(lcMessageManager) << "syncFileMessages" << m_messageSyncInProgress;
    // Another pass follows only after a failed head. The three conditions are tested again each
    // time, as failing a head may have changed them.
    while (!m_messageSyncInProgress && !m_waitingForKey && !m_retryTimer.isActive()) {
        const QSharedPointer<Proto::Message> message = queueHead();
        if (!message)
            return;
        // An attachment id of 0 means the message has no file, so the lookup is skipped.
        const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(
            message->attachmentId() == 0 ? nullptr
                                         : m_db->wattachments()->loadById(message->attachmentId()));
        if (!attachment || !attachment->uuid().isEmpty()) {
            // Not a file head, or one whose file is on the server: the post is the text queue's.
            syncMessages();
            return;
        }
        if (attachment->loadingState() == Proto::LoadingStateGadget::Error) {
            // Its file never went out; it must not hold back the messages after it.
            failHead(message, QStringLiteral("The file could not be sent"));
            continue;
        }
        // One listener whatever the number of calls: the head is posted once its upload wrote
        // the uuid.
        if (!m_fileHeadWait) {
            // The signal comes for any attachment, not just the head's. The listener therefore
            // removes itself and runs the whole check again, which sets up a new listener if the
            // uuid is still empty.
            m_fileHeadWait = connect(m_db->attachments().data(),
                                     &dwel::persistor::Persistor::updated, this, [this] {
                                         disconnect(m_fileHeadWait);
                                         m_fileHeadWait = {};
                                         syncFileMessages();
                                     });
        }
        return;
    }
}

} // namespace vorlane
