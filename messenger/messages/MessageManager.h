#pragma once

#include "api/requests/MessageRequests.h"
#include "messenger/messages/AttachmentPreview.h"
#include "messenger/messages/PostOutcome.h"
#include "messenger/parsing/LocalIds.h"
#include "messenger/parsing/MessageClock.h"
#include "messenger/parsing/PeerData.h"
#include "persistor/PersistableObject.h"

#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class Account;
class DatabaseManager;
class NtpClock;

namespace Proto {
class Call;
}

namespace notifications {
class INotificationManager;
}

namespace vorlane {

class AutoRemoveMessagesMonitor;
class ChatManager;
class ContactManager;
class FileManager;
class GroupManager;
class GroupWaits;
class MessageParser;
class MessageStatusWatcher;
class NetworkManager;
class OutgoingQueue;
class OwnDeviceChanges;
class OwnKeyHashes;
class Peer;
class SendMessageData;
class SignalQueue;
class SupportChatSource;
class SyncManager;

// The kind sub-record a file message's attachment gets.
enum class FileKind { Image, Video, Contact, Document, None };

// The message flow of one account: fetching what peers sent (on pushes and in the connection
// sequence) and handing it to the parser, delivered marks and receipts, composing outgoing text
// and forwarded messages, and the outgoing queues it hands its posts to (OutgoingQueue for chat
// messages, SignalQueue for service messages), each a view of the stored rows.
//
// Ids of composed records come from one LocalIds shared with the parser, so records made in the
// same millisecond never share an id. Times come from the corrected clock (NTP time plus a
// monotonic timer, the system clock until a synchronisation succeeded).
//
// The manager does not own the managers it is given. The group manager and the notification
// back-end come through setters (the messenger's; either may stay null). GUI thread; log
// category "messagemanager".
class MessageManager : public QObject, public MessageClock
{
    Q_OBJECT

public:
    enum MessageStatus {
        MessageStatusPersisted = 0,
        MessageStatusSent = 1,
        MessageStatusDelivered = 2,
        MessageStatusRead = 3,
    };
    Q_ENUM(MessageStatus)

    // Delays between retries of a head whose post failed for a transport reason.
    static constexpr int kFirstRetryMs = PostOutcomes::kFirstRetryMs;
    static constexpr int kMaxRetryMs = PostOutcomes::kMaxRetryMs;

    MessageManager(Account *account, DatabaseManager *db, NetworkManager *net, FileManager *files,
                   ChatManager *chats, ContactManager *contacts, SyncManager *sync,
                   QObject *parent = nullptr);
    ~MessageManager() override;

    void setGroupManager(GroupManager *groups);
    void setNotifications(notifications::INotificationManager *notifications)
    {
        m_notifications = notifications;
    }
    const OwnKeyHashes &keyHashes() const { return *m_keyHashes; }
    LocalIds *localIds() { return &m_ids; }

    // Statuses.
    Q_INVOKABLE static MessageStatus stringToStatus(const QString &stringStatus);
    Q_INVOKABLE static QString statusToString(MessageStatus status);
    // Raises the status of the message with local id id, or else of the incoming message of chat
    // whose remote id is id (no chat: the local id only), and queues its receipt.
    Q_INVOKABLE void updateMessageStatus(const QString &id, MessageStatus newStatus,
                                         const vorlane::PeerData &chat = {});

    // Fetching.
    void getMessages(bool signaling, bool force);
    void
    processSignalMessages(const QList<QSharedPointer<dwel::persistor::PersistableObject>> &records);

    // Composing and the text queue. Per receiver, in one writable transaction: the text message,
    // one file message per picked file, then the forwarded copies (a forwarded file that never
    // went out is copied and sent anew; a forward whose message is gone becomes a placeholder,
    // and nothing after it goes to that receiver). Answers the local ids of the rows stored, in
    // that order: per receiver in list order, the text message, the file messages in the order
    // of the files, the forwarded copies. A receiver whose rows were rolled back adds none, and
    // a device-information request (systemType 104) stores nothing.
    Q_INVOKABLE QList<quint64> sendMessage(vorlane::SendMessageData *data);
    // Stores a file message (attachment id, message id + 1) whose file the attachment pipeline
    // copies, encrypts and uploads; the file queue posts it once the upload wrote the file's
    // uuid. The kind comes from the file's suffix. With id 0 both ids come from the allocators.
    // Returns the message id, 0 when nothing was stored.
    Q_INVOKABLE qulonglong sendFileMessage(const QString &path, QSharedPointer<vorlane::Peer> peer,
                                           const QString &replyMessageId, bool silent = false,
                                           qlonglong id = 0, int compressionQuality = 0);
    // The same for a picked file: the kind comes from the preview's type (a file named
    // ".contact" is a contact card), the compression quality from the preview.
    Q_INVOKABLE qulonglong sendFileMessage(const vorlane::AttachmentPreview &preview,
                                           QSharedPointer<vorlane::Peer> peer,
                                           const QString &replyMessageId, bool silent = false,
                                           qlonglong id = 0);
    // One contact card file message per key hash of contacts, written by the file manager; a
    // hash whose card cannot be written sends nothing.
    Q_INVOKABLE void sendContactMessage(const QVariantList &contacts,
                                        const vorlane::PeerData &receiver,
                                        const QString &replyMessageId);
    void syncMessages();
    void syncFileMessages();
    void syncSignalMessages();
    // The message body object of a post (without "systemType" and "documents").
    static QJsonObject messageToJson(const QSharedPointer<Proto::Message> &message);

    // Removal, clearing and editing (MessageManagerRemoval.cpp, MessageManagerEditing.cpp). Each
    // removed message and each cleared chat is one writable transaction (or joins the open one);
    // for everyone, the service message telling the peer is stored in it and the queue started.
    Q_INVOKABLE void removeMessages(const QVariantList &messageIds, bool removeForRemote);
    // True when nothing was there to delete or the row went; file failures are ignored.
    bool removeAttachment(qint64 attachmentId);
    // A one-to-one chat is its conversation with the user (ChatRows::conversationWith), so the
    // favourites chat is only what the user sent to the user. True when the removal succeeded,
    // also when there was nothing to remove.
    Q_INVOKABLE bool clearChat(const QString &pkHash, const QString &groupUuid,
                               bool removeForRemote, bool removeChat = false);
    Q_INVOKABLE void clearGroupMessages(const QString &uuid);
    // The chat key hash of the message with this remote id (written by authorPkHash, when not
    // empty): the peer of an incoming message, the receiver of an own one. Empty when none, or
    // when the id names messages of several chats.
    Q_INVOKABLE QString findChatByMessageId(const QString &messageId,
                                            const QString &authorPkHash = QString()) const;
    // findChatByMessageId of the original of the forwarded copy with the local id forwardId, by
    // the original's author as far as the copy tells it.
    Q_INVOKABLE QString findChatOfForwardOriginal(const QString &forwardId) const;
    // Only the user's own messages are edited; the edit travels as a service message.
    Q_INVOKABLE void editMessage(const QString &messageId, const QString &text);
    AutoRemoveMessagesMonitor *autoRemoveMonitor() const { return m_autoRemove; }

    // The program's logs to support (MessageManagerLogsToSupport.cpp): "log.zip" in the account
    // folder, made anew from the log files of logsFolder() (the data root's "logs" unless set), and
    // sent as a file message to the group; the message id, 0 when nothing was sent.
    QString logsFolder() const;
    void setLogsFolder(const QString &folder) { m_logsFolder = folder; }
    QString logPath() const;
    qulonglong sendLogArchive(const QString &groupUuid);
    // The device-linking support request (MessageManagerSyncLogs.cpp), from a device that is not
    // linked yet: the local message tables are cleared, the support message (the user's words, the
    // technical block and the footer, with the log archive) goes to the support group, or to a
    // one-shot support group made for it, and once its file part is "sent" the one-shot group
    // is left and the tables are cleared again (syncLogsSent). A main or linked device, or one
    // whose import is under way, refuses: its tables hold the account's history.
    Q_INVOKABLE void sendSyncLogs(const QString &message);
    // Where the support group and the support account come from (the support manager's). Not
    // owned; may stay null (no support request then).
    void setSupportChat(SupportChatSource *supportChat) { m_supportChat = supportChat; }

    // Own-device service messages: each stores one "sending" row for the account's other
    // devices (never the peer) and runs the service-message queue.
    Q_INVOKABLE void sendContact(const QJsonObject &contact, bool updated = true);
    Q_INVOKABLE void sendContactAvatar(const QJsonObject &contact);
    // messageTime above 0 becomes the row's time, else now.
    Q_INVOKABLE void sendContactRemoved(const QString &pkHash, qlonglong messageTime = 0);
    // Local message ids, as numbers or decimal text; the other devices get their remote ids.
    Q_INVOKABLE void sendMessagesRemovedSelf(const QVariantList &messageIds);
    Q_INVOKABLE void sendDeleteClearSelf(const QString &pkHash, const QString &groupUuid,
                                         bool removeChat = false);
    Q_INVOKABLE void sendFavoritesUpdate(const QJsonObject &jsonData);
    Q_INVOKABLE void sendFriendRequestTemplateUpdate(const QString &message);

    // Chat entries no one types, each with its own-device copy; the persist operations store the
    // entry alone (the intake of the copies makes the same entries).
    void persistQuickCallAnswer(const QSharedPointer<Proto::Message> &message);
    void sendFriendRequestAcceptedMessage(const QString &pkHash, qint64 time);
    void persistFriendRequestAcceptedMessage(const QSharedPointer<Proto::Message> &message);
    // The entry and the call record share the call's callId.
    void sendCallMessage(const QSharedPointer<Proto::Call> &call);
    void persistCallMessage(const QSharedPointer<Proto::Message> &message);
    bool removeCallMessage(const QString &id);
    // Where the parser applies the contact, profile, favourites and request-text changes of the
    // account's other devices. Not owned.
    void setOwnDeviceChanges(OwnDeviceChanges *changes);

    // The corrected clock.
    qint64 getCurrentMSecs();
    qint64 currentMSecs() const override;
    void syncTime();

public slots:
    void onLongPollMessageReceived(const QByteArray &message);
    void onLoggedIn();
    void onReconnected();
    void onHackReconnected();
    void onSyncCompleted() { }
    void processMessages(const QList<vorlane::GetMessageResponse::Message> &messages,
                         bool isSignaling);
    void sendQuickCallAnswer(const QString &message, const QString &pkHash);
    // Sends the support message to the group and watches its last part until it is "sent".
    void doSendSyncLogs(const QString &groupUuid, const QString &message);

signals:
    // A chat was cleared, here or by its peer: its call records go too (peer: the contact's key
    // hash or the group uuid).
    void chatCallsRemovalWanted(const QString &peer);
    void getMessagesFinished();
    void getSignalingMessagesFinished();
    // Each request of a message fetch ended: answered when the server's answer arrived (any
    // update notice it carried is known by then), not when the request failed.
    void messagesFetchAnswered(bool answered);
    void sendMessageError(qlonglong messageId, const QString &errorMessage);
    // The message of this attachment has just been handed to the network.
    void attachmentSent(qlonglong attachmentId);
    // The local ids of the support message's parts, the text's first, then the file's (whose
    // attachment id is one less).
    void sendingSyncLogs(const QList<quint64> &messageIds);
    // The file part of the support message reached "sent".
    void syncLogsSent();

private:
    // Whether the local message tables may be emptied for a support request.
    bool mayClearForSupport() const;
    // Empties the messages and service-message tables in one writable transaction.
    void clearMessageTables();
    void onSyncLogsStatus(MessageStatusWatcher *watcher, const QString &groupUuid,
                          MessageStatus status);

    // Tells the id allocator the ids stored in each message table (at start, and after an
    // import wrote rows of its own).
    void seedLocalIds();
    void onFetchFinished(dwel::network::Request *request, bool signaling, bool force);
    void fetchAgainIfAsked(bool signaling);
    void waitForGroup(const GetMessageResponse::Message &item, bool signaling);
    // Stores fetched chat messages, each incoming one delivered with its receipt queued; gives back
    // the items of groups not stored yet.
    QList<GetMessageResponse::Message>
    storeFetchedMessages(const QList<GetMessageResponse::Message> &items);
    // Queues the receipt of a message at this status for its sender, in a write of its own inside
    // the caller's transaction (a failed one rolls the transaction back); false when not stored.
    bool storeReceipt(const Proto::Message &message, MessageStatus status);
    // updateMessageStatus of a message at hand, asked for by id.
    void raiseMessageStatus(Proto::Message message, const QString &id, MessageStatus newStatus);
    // Stores message as the next outgoing record of the receiver; false when the write failed.
    bool storeComposed(const Proto::Message &message);
    qulonglong storeFileMessage(const QString &path, FileKind kind,
                                const QSharedPointer<Peer> &peer, const QString &replyMessageId,
                                bool silent, qlonglong id, int compressionQuality);
    // A copy of a forwarded attachment that never went out, for the forward with id messageId:
    // its own record, from the copy stage on. False when it could not be stored.
    bool storeForwardedCopy(const Proto::Attachment &source, qint64 messageId,
                            qint64 *attachmentId);
    Proto::Message composedMessage(const Peer &peer, qint64 id, qint64 time,
                                   const SendMessageData &data) const;
    void addForwardFields(Proto::Message *message, const Proto::Message &forwarded,
                          bool showForwardSender) const;

    // The stored message with this local id, or else the incoming one of chat with this remote
    // id; null when none.
    QSharedPointer<Proto::Message> findMessage(qint64 id, const PeerData &chat) const;
    // The message of the receipt's chat with the remote id id that the receipt's sender may
    // acknowledge; null when there is none.
    QSharedPointer<Proto::Message> receiptTarget(const Proto::SignalMessage &receipt,
                                                 const QString &id) const;
    bool isMember(const QString &groupUuid, const QString &pkHash) const;

    QString ownPkHashText() const;
    // A new own-device row of systemType from this device, stamped now, with a fresh id.
    Proto::SignalMessage ownDeviceRow(int systemType, const QString &editText, qint64 now);
    // Stores the row and, once stored, runs the queue.
    void queueOwnDeviceRow(const Proto::SignalMessage &row);

    Account *m_account;
    DatabaseManager *m_db;
    NetworkManager *m_net;
    FileManager *m_files;
    ChatManager *m_chats;
    ContactManager *m_contacts;
    MessageParser *m_parser;
    SyncManager *m_sync;
    GroupManager *m_groups = nullptr;
    GroupWaits *m_groupWaits = nullptr;
    notifications::INotificationManager *m_notifications = nullptr;
    SupportChatSource *m_supportChat = nullptr;
    std::unique_ptr<OwnKeyHashes> m_keyHashes;
    AutoRemoveMessagesMonitor *m_autoRemove = nullptr;
    QString m_logsFolder;
    LocalIds m_ids;
    NtpClock *m_clock;

    qint32 m_requestCounter = 0;
    QString m_lastMessageId = QStringLiteral("0");
    QString m_lastSignalMessageId = QStringLiteral("0");
    bool m_signalMessagesFetchRunning = false;
    bool m_messagesFetchRunning = false;
    // A push came while a fetch of the kind was in flight.
    bool m_signalMessagesFetchAgain = false;
    bool m_messagesFetchAgain = false;
    OutgoingQueue *m_outgoing = nullptr;
    SignalQueue *m_signalQueue = nullptr;
};

} // namespace vorlane
