#pragma once

#include "api/requests/MessageRequests.h"
#include "messenger/parsing/PendingMarkers.h"
#include "persistor/PersistableObject.h"

#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

class DatabaseManager;

namespace Proto {
class GroupMember;
}

namespace vorlane {

class CryptoEngine;
class IncomingContacts;
class LocalIds;
class MessageClock;
class OwnDeviceChanges;
struct MessageRequest;

// What MessageParser::openItem made of a fetched item's envelope.
struct OpenedItem
{
    QByteArray packed;
    bool groupMissing = false;
};

// Turns fetched chat messages into stored records: opens the item's envelope, reads its message
// request JSON, adds an unknown sender as a contact, applies the removal, clearing or edit that
// arrived before the message (PendingMarkers), and stores one Proto::Message with the
// Proto::Attachment of its document.
//
// parseMessage gives -1 for an item of a group that is not stored yet (nothing done; the caller
// parses it again once the group is loaded), 0 when no message was stored (ignored, dropped,
// already stored, or kept as a pending edit), else the local id of the message stored or
// updated. Key hashes are stored in one form (Utils::normalizePkHash); an item whose "from" is no
// key hash is refused. A message is unique by its remote id, both parties and its group (in a
// group by its remote id, the group and its sender, whatever the receiver): a copy
// that is already stored is dropped before anything of it is written, and the attachment is
// written together with the message, in one writable transaction, so that a message refused
// leaves no attachment behind. A copy of a message that was removed is dropped too: its removal
// marker stays. A send time that is missing or does not parse is replaced by the clock's time of
// receipt.
//
// The parser owns nothing it is given; ids come from the shared LocalIds. Logs never hold message
// text, names or file names. GUI thread; category "messageparser".
class MessageParser : public QObject
{
    Q_OBJECT

public:
    // Who a fetched item is between, as parseMessage works it out before opening the envelope.
    struct Parties
    {
        QString from; // the item's "from" in the stored form
        QString sender;
        QString receiver;
        QString groupUuid;
        bool outgoing = false;
    };

    MessageParser(DatabaseManager *database, IncomingContacts *contacts, CryptoEngine *crypto,
                  const MessageClock *clock, LocalIds *ids, QObject *parent = nullptr);

    // A fetched item's envelope opened with the key it is sealed for: the group's for a member's
    // copy of a group message, else the account's. Nothing is opened for a sender that is no key
    // hash, nor for a group that is not stored (groupMissing).
    OpenedItem openItem(const GetMessageResponse::Message &item) const;

    // With stored, the message record as it was stored, when one was.
    qint64 parseMessage(const GetMessageResponse::Message &item, bool edit,
                        Proto::Message *stored = nullptr);
    // parseMessage of an item whose envelope openItem opened.
    qint64 parseOpened(const GetMessageResponse::Message &item, const OpenedItem &opened, bool edit,
                       Proto::Message *stored = nullptr);
    // The JSON and packet stage of parseMessage: the opened envelope's bytes of an item between
    // parties.
    qint64 parsePacket(const Parties &parties, const QByteArray &packed, bool edit,
                       Proto::Message *stored = nullptr);

    // A batch of items in one transaction: the senders' last-seen times are gathered, the latest
    // per sender, and endBatch hands them on once per sender; a sender found stored as a contact
    // is not looked up again; the pending markers are held (PendingMarkers::hold). Incoming
    // messages of the batch are stored with incomingStatus, which the caller's own mark of them
    // would give them later in the same transaction.
    void beginBatch(const QString &incomingStatus = QStringLiteral("persisted"));
    void endBatch();

    // Leaves the removal markers of messages the account removes, inside the caller's transaction:
    // a copy of one of them that the server hands over again (an overlapping fetch, the fetch
    // from the start after a restart) is not stored again. False when a write failed.
    bool markRemoved(const QList<QSharedPointer<Proto::Message>> &messages);
    // Leaves the clearing marker of a chat the account clears (the group's when groupUuid is not
    // empty), inside the caller's transaction, and removes the chat's earlier clearing and
    // pending edit markers: the copies of its messages up to time that the server hands over
    // again are not stored. False when a write failed.
    bool markCleared(const QString &contactPkHash, const QString &groupUuid, qint64 time);

    // Logs a message document with its text, names, file names and keys replaced by
    // "..redacted..": the name and prefix in "messageparser" (debug), the document in the default
    // category (debug).
    static void logJsonSecure(const QVariantMap &document, const QString &prefix,
                              const QString &name);
    // The kind of a message from its request object: "text", "image", "video", "voice",
    // "audio", "contact", "document", "location", "screenshot" or "unknown".
    static QString messageType(const QVariantMap &request);

    // Service messages. Receipts come back as unsaved Proto::SignalMessage records for the
    // message manager to apply; edits, removals, clearings and group notices are written here.
    // A removal or clearing applies only inside the chat the item names, and only from a party
    // of it: the one-to-one peer, a member of the group, or the user's own devices. A message is
    // named by its remote id (never by a local one). An edit changes only its sender's own
    // message. A removal takes at most one message, of an author its sender may remove: the
    // user's own devices any of the chat, the one-to-one partner its own and the user's, a group
    // member its own and, with the permission to delete others' messages for all (as the
    // group's record last stored it), another member's. A removal that names the author
    // ("replymessageauthor") takes that author's message or, from a sender who may not remove
    // it, nothing. One that does not (an older build) takes its sender's own message, else one
    // of another author the sender may remove; from the user's devices any message of the chat.
    // Without an author it takes neither of two authors' messages that hold the id. A message
    // not stored yet gets a marker that drops or edits it when it comes.
    QList<QSharedPointer<dwel::persistor::PersistableObject>>
    parseSignalMessage(const GetMessageResponse::Message &item);
    // parseSignalMessage of an item whose envelope openItem opened.
    QList<QSharedPointer<dwel::persistor::PersistableObject>>
    parseSignalOpened(const GetMessageResponse::Message &item, const OpenedItem &opened);
    // Removes the chat's messages and service rows up to time (clamped to the clock's now plus
    // kClearSkewMs) and leaves a clearing marker; deleteChat also sets the chat's last-message
    // time to 0. A group chat when groupUuid is not empty, else the one with contactPkHash. A
    // clearing the chat's marker covers already (the same one handed over again) does nothing.
    void clearChat(const QString &contactPkHash, const QString &groupUuid, qint64 time,
                   bool deleteChat);
    static constexpr qint64 kClearSkewMs = 120000;
    // Where the changes of contacts, the own profile, the favourites chat and the request text
    // that the account's other devices report go; while null they are dropped. Not owned.
    void setOwnDeviceChanges(OwnDeviceChanges *changes) { m_ownDevice = changes; }
    // The local id for a history entry (remote id, parties, group and message type filled in)
    // that another device names by its remote id: the row of the same entry when it is stored,
    // else preferredId while no other row holds it and it is not ahead of the clock (told to the
    // allocator), else a new local id; 0 when a message of another kind holds the entry's unique
    // key (remote id, parties, group).
    qint64 historyRowId(const Proto::Message &entry, qint64 preferredId) const;

signals:
    // The local ids of messages a peer's removal took away.
    void messagesRemoved(const QList<qint64> &messageIds);
    // peer: the contact's key hash or the group uuid; the call records with it go too.
    void chatCleared(const QString &peer, qint64 time, bool deleted);
    // The records of attachments whose rows went with messages a peer or the account's other
    // devices removed, once that removal is committed: their files are to go too.
    void attachmentsRemoved(const QList<Proto::Attachment> &attachments);

private:
    bool isMyPkHash(const QString &pkHash) const;
    // The sender was seen at time: at once, or gathered while held.
    // The contact manager's answer, kept for senders found stored during a batch.
    bool isNewContact(const QString &pkHash);
    void noteLastSeen(const QString &pkHash, qint64 time);
    // The member row of pkHash in the group; null when it is none.
    QSharedPointer<Proto::GroupMember> groupMember(const QString &groupUuid,
                                                   const QString &pkHash) const;
    bool isGroupMember(const QString &groupUuid, const QString &pkHash) const;
    // Whether an own-device document comes from one of the account's devices.
    bool isAccountDevice(const Parties &parties) const;
    // Whether a row between sender and receiver belongs to the chat (a group's rows always do).
    bool isInChat(const QString &sender, const QString &receiver, const QString &groupUuid,
                  const QString &contact) const;
    // The messages of the chat whose remote id is id, oldest first.
    QList<QSharedPointer<Proto::Message>>
    chatMessagesByRemoteId(qint64 id, const QString &groupUuid, const QString &contact) const;
    // A key hash in its stored form, the account's own hashes as this device's.
    QString keyHash(const QString &hash) const;
    // The message with remoteId between sender and receiver, in the group when not empty.
    MarkedMessage markedMessage(qint64 remoteId, const QString &sender, const QString &receiver,
                                const QString &groupUuid) const;
    QList<QSharedPointer<dwel::persistor::PersistableObject>>
    parseOwnDeviceSignal(const Parties &parties, const QJsonObject &document);
    QList<QSharedPointer<dwel::persistor::PersistableObject>>
    parseSignalRequest(const GetMessageResponse::Message &item, const OpenedItem &opened,
                       const Parties &parties, const QJsonObject &request);
    // Own-device documents ("type" and its body), once the sender is known to be the account.
    void applyOwnDeviceDocument(const QJsonObject &document);
    void applyContactChange(const QJsonObject &document);
    void applyContactAvatar(const QJsonObject &document);
    void applyContactRemoval(const QJsonObject &document);
    void applyFavoritesUpdate(const QJsonObject &document);
    void applyRequestText(const QJsonObject &document);
    void removeOwnMessages(const QJsonObject &document);
    void storeQuickCallAnswer(const QJsonObject &document);
    void storeFriendRequestAccepted(const QJsonObject &document);
    void storeCallHistory(const QJsonObject &document);
    // The attachments of messages that no message outside them uses (a forwarded copy shares
    // its source's record).
    QList<Proto::Attachment>
    attachmentsOnlyUsedBy(const QList<QSharedPointer<Proto::Message>> &messages) const;
    bool removeAttachmentRows(const QList<Proto::Attachment> &attachments);
    // attachmentsRemoved, after the commit of the open transaction (at once without one).
    void announceRemovedAttachments(const QList<Proto::Attachment> &attachments);
    // Removes the messages with their attachments and leaves their removal markers, in one
    // transaction; messagesRemoved follows.
    bool removeStoredMessages(const QList<QSharedPointer<Proto::Message>> &rows);
    // A marker of the status at time, naming nothing yet.
    Proto::SignalMessage markerOf(const QString &status, qint64 time) const;
    // The removal or edit marker (by status) of message, at time.
    Proto::SignalMessage markerNaming(const QString &status, const MarkedMessage &message,
                                      qint64 time) const;
    // The clearing marker of the chat (the group's when groupUuid is not empty) up to time.
    Proto::SignalMessage clearingMarker(const QString &contact, const QString &groupUuid,
                                        qint64 time) const;
    // Whether the sender of a removal may remove the messages of author (in the keyHash form)
    // in the chat the removal names.
    bool mayRemoveMessagesOf(const Parties &parties, const QString &author) const;
    // The message with remoteId that author wrote in the chat (with contact, or the group).
    MarkedMessage authoredMessage(qint64 remoteId, const QString &author, const QString &contact,
                                  const QString &groupUuid) const;
    void removeMessage(const Parties &parties, const QString &contact, const QJsonObject &request,
                       qint64 time);
    // Removes the last of the candidates for the removal of id, unless they are two authors'.
    void removeNamedMessage(const QList<QSharedPointer<Proto::Message>> &candidates, qint64 id);
    // The markers of a removal whose message is not stored; none when the removal came before.
    void storePendingRemoval(const Parties &parties, const QList<MarkedMessage> &messages,
                             qint64 time);
    void storeGroupChange(const Parties &parties, const QJsonObject &request, qint64 time);
    QList<QSharedPointer<dwel::persistor::PersistableObject>>
    receipts(const Parties &parties, const QJsonObject &request, qint64 time);
    // The stored message that an edit changes; null when it is not stored.
    QSharedPointer<Proto::Message> editedMessage(const Parties &parties, qint64 remoteId) const;
    void storePendingEdit(const Parties &parties, const MessageRequest &request, qint64 time);
    Proto::Message newMessage(const Parties &parties, const MessageRequest &request,
                              const QVariantMap &requestMap, qint64 time);
    bool isStored(const Proto::Message &message) const;
    bool store(const Proto::Message &message,
               const QList<QSharedPointer<Proto::Attachment>> &attachments);

    DatabaseManager *m_database;
    IncomingContacts *m_contacts;
    CryptoEngine *m_crypto;
    const MessageClock *m_clock;
    LocalIds *m_ids;
    PendingMarkers m_markers;
    OwnDeviceChanges *m_ownDevice = nullptr;
    bool m_inBatch = false;
    QString m_incomingStatus = QStringLiteral("persisted");
    QMap<QString, qint64> m_heldLastSeen;
    // Senders found stored as contacts during the batch.
    QSet<QString> m_knownSenders;
};

} // namespace vorlane
