/*
 * Builds outgoing chat messages and stores them as rows that the outgoing queue later posts; the
 * one JSON helper turns a stored message into a request body. For each receiver the rows are
 * written inside one writable transaction, which is committed or rolled back as a whole before the
 * queue is started. Text and forwarded copies begin from the same base record, while picked files
 * go through sendFileMessage. All text and forward rows of one call share a single time but have
 * different ids.
 */
#include "messenger/messages/MessageManager.h"

#include "api/NetworkManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/messages/SendMessageData.h"
#include "messenger/parsing/LinkUtils.h"
#include "messenger/parsing/MessageRequestJson.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/attachment.qpb.h"

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

namespace {

// The device-information text of the support chat: built, never stored.
constexpr int kDeviceInfoSystemType = 104;

} // namespace

// The pointer is dereferenced unchecked, so it must not be null. The body is built in full first
// and the system type is then taken out of it.
QJsonObject MessageManager::messageToJson(const QSharedPointer<Proto::Message> &message)
{
    QJsonObject body = MessageRequestJson::messageRequest(*message);
    body.remove(QStringLiteral("systemType"));
    return body;
}

// Null data or null content gives an empty list before any transaction is opened. Receivers are
// independent: a failed write for one rolls back that receiver's rows only, and the loop goes on
// to the next.
QList<quint64> MessageManager::sendMessage(SendMessageData *data)
{
    QList<quint64> ids;
    if (!data)
        return ids;
    MessageContent *content = data->contentToSend();
    if (!content)
        return ids;
    // The messages' time is the clock's; their ids only start from it.
    const qint64 now = getCurrentMSecs();
    qint64 t = now;
    // Each id is the running clock value counted up by one, but never at or below an id handed
    // out before: two sends in one millisecond must not overwrite each other.
    const auto nextId = [this, &t] {
        // With now at 1000, the first id asked for is 1001 and the next 1002. Files take their ids
        // elsewhere without moving t, so it is the shared allocator that keeps a later forward
        // clear of them.
        t = m_ids.next(LocalIds::Messages, t + 1);
        return t;
    };
    const bool stored = data->systemType() != kDeviceInfoSystemType;
    for (const PeerData &receiver : data->receivers()) {
        const auto peer = QSharedPointer<Peer>::create(receiver);
        qCDebug(lcMessageManager) << "sendMessage" << peer->peerId();
        // Remembers where this receiver's ids begin, so that a rollback can cut them off again.
        const qsizetype receiverIds = ids.size();
        const auto transaction = m_db->beginWritableTransaction();
        bool written = true;
        // Only what is stored is answered.
        const auto store = [&](const Proto::Message &message) {
            // A failure only clears the flag; later parts are still tried, and nothing sets the
            // flag back, so one failed row is enough to roll back the receiver.
            if (storeComposed(message))
                ids.append(quint64(message.messageId()));
            else
                written = false;
        };
        if (!content->text().isEmpty() && stored) {
            Proto::Message message = composedMessage(*peer, nextId(), now, *data);
            // Empty or non-numeric text converts to 0 here.
            message.setReplyMessageId(content->replyMessageId().toLongLong());
            message.setText(content->text());
            message.setMessageType(QStringLiteral("text"));
            message.setSystemType(0);
            message.setLinks(Utils::getUrlsFromText(message.text()).join(QLatin1Char(' ')));
            store(message);
        }
        // One file message per picked file, each with ids of its own from the allocators.
        for (AttachmentPreview preview : content->attachments()) {
            // The loop variable is a copy, so setting the quality does not change the content's
            // own list, which is read again for the next receiver.
            preview.setCompressionQuality(
                MediaCompressor::CompressionQuality(data->compressionQuality()));
            if (const qulonglong fileId
                = sendFileMessage(preview, peer, content->replyMessageId(), data->silent()))
                ids.append(fileId);
            else
                written = false;
        }
        for (const auto &entry : content->forwardMessageObjects()) {
            const auto forwarded = QProtobufPersistObject::cast<Proto::Message>(entry);
            if (forwarded && !stored)
                continue;
            // The id is taken before the row is built because a copied attachment must be tied to
            // it before the message itself is stored.
            const qint64 id = nextId();
            Proto::Message message = composedMessage(*peer, id, now, *data);
            if (!forwarded) {
                // The message to forward is gone: a placeholder, and nothing after it.
                message.setEditTime(0);
                message.setText(QStringLiteral("Message was deleted"));
                message.setMessageType(QStringLiteral("text"));
                message.setSystemType(0);
                message.setSignaling(false);
                message.setForwardMessageId(id);
                store(message);
                // Leaves only this receiver's forward loop. The text, files and earlier forwards
                // already written are still committed together with the placeholder.
                break;
            }
            message.setText(forwarded->text());
            message.setMessageType(forwarded->messageType());
            message.setLinks(Utils::getUrlsFromText(message.text()).join(QLatin1Char(' ')));
            addForwardFields(&message, *forwarded, data->showForwardSender());
            if (forwarded->attachmentId() != 0) {
                const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(
                    m_db->wattachments()->loadById(forwarded->attachmentId()));
                // A missing attachment row does not count as a failed write: the forward is stored
                // with its text and no attachment id.
                if (!attachment) {
                    qCWarning(lcMessageManager) << "sendMessage"
                                                << "Forwarded attachment not stored; sent "
                                                   "without it";
                } else {
                    // An attachment encrypted before is shared: its file is on the server or on
                    // its way there. One that never was is copied and sent anew.
                    qint64 attachmentId = forwarded->attachmentId();
                    if (attachment->aesKey().isEmpty()
                        && !storeForwardedCopy(*attachment, id, &attachmentId))
                        written = false;
                    // Either the id of the shared attachment or the one storeForwardedCopy wrote
                    // through the pointer.
                    message.setAttachmentId(attachmentId);
                    message.setAttachmentFileName(attachment->fileName());
                }
            }
            store(message);
        }
        m_db->endWritableTransaction(transaction, written);
        if (!written) {
            // Rolled back: none of this receiver's messages is stored, and none is reported.
            qCWarning(lcMessageManager) << "sendMessage"
                                        << "Not stored, so not sent:" << ids.mid(receiverIds);
            // If the first receiver gave two ids and the second fails after its text was added as
            // the third, the list shrinks back to two.
            ids.resize(receiverIds);
        }
        // Must come after the transaction has ended, since the queue works from the stored rows.
        syncMessages();
    }
    return ids;
}

// Fills the fields common to text and forwarded rows and stores nothing. Local and remote id start
// out equal. Exactly one of receiver hash and group uuid is filled, depending on the peer type.
Proto::Message MessageManager::composedMessage(const Peer &peer, qint64 id, qint64 time,
                                               const SendMessageData &data) const
{
    const bool group = peer.type() == PeerData::PeerTypeGroup;
    Proto::Message message;
    message.setMessageId(id);
    message.setRemoteMessageId(id);
    message.setTime(time);
    message.setEditTime(-1);
    message.setStatus(statusToString(MessageStatusPersisted));
    message.setSenderPkHash(QString::fromLatin1(m_net->cryptoEngine()->pkHash()));
    message.setReceiverPkHash(group ? QString() : peer.peerId());
    message.setGroupUuid(group ? peer.peerId() : QString());
    message.setIncoming(false);
    message.setExpiration(-1);
    message.setSystemType(data.systemType());
    message.setSilent(data.silent());
    message.setSignaling(data.signaling());
    return message;
}

// Keeps the origin across repeated forwarding. If message 50 was forwarded as 70 and 70 is now
// forwarded, the forward id becomes 70 while the original id stays 50.
void MessageManager::addForwardFields(Proto::Message *message, const Proto::Message &forwarded,
                                      bool showForwardSender) const
{
    const auto isMine = [this](const QString &hash) {
        return m_keyHashes->isMyPkHash(hash);
    };
    // A note of the favourites chat that is no forward itself is copied as a plain message.
    if (isMine(forwarded.senderPkHash()) && isMine(forwarded.receiverPkHash())
        && forwarded.forwardMessageId() == 0)
        return;
    // Every hash recognised as the user's own is written as this one value.
    const QString me = m_keyHashes->myPkHash(true);
    message->setForwardMessageId(forwarded.remoteMessageId());
    message->setForwardOriginalMessageId(forwarded.forwardOriginalMessageId() != 0
                                             ? forwarded.forwardOriginalMessageId()
                                             : forwarded.remoteMessageId());
    message->setForwardFingerprint(isMine(forwarded.senderPkHash()) ? me
                                                                    : forwarded.senderPkHash());
    // Empty when the forwarded message is no forward, or was itself forwarded with the sender not
    // shown; its direct sender then stands in as the original.
    const QString original = forwarded.forwardOriginalFingerprint().isEmpty()
        ? forwarded.senderPkHash()
        : forwarded.forwardOriginalFingerprint();
    if (showForwardSender) {
        message->setForwardOriginalFingerprint(isMine(original) ? me : original);
        // The chat holding the forwarded message: its group, or else the other side of the
        // one-to-one chat, which is the sender when incoming and the receiver when outgoing.
        message->setForwardOriginalChatUuid(!forwarded.groupUuid().isEmpty() ? forwarded.groupUuid()
                                                : forwarded.incoming()
                                                ? forwarded.senderPkHash()
                                                : forwarded.receiverPkHash());
    }
    message->setForwardOriginalDate(
        forwarded.forwardOriginalDate() != 0 ? forwarded.forwardOriginalDate() : forwarded.time());
}

// Opens no transaction itself; sendMessage calls it inside the receiver's transaction and uses the
// result to decide on commit or rollback.
bool MessageManager::storeComposed(const Proto::Message &message)
{
    return m_db->wmessages()->persist({QProtobufPersistObject::create(message)}, -1);
}

} // namespace vorlane
