#pragma once

#include "messenger/messages/MessageManager.h"
#include "models/InfoObject.h"
#include "models/QuotedMessage.h"

#include <QDateTime>

#include <optional>

namespace Proto {
class Message;
}

// One stored message by id, for the quotes, last-message lines, search rows and notifications.
// The key is a local id or the id the server gave the message (a local id wins when the key is
// both); after a match messageId reads the local id, and from then on the object follows that
// message alone: inserts, updates and removals of its local id (server ids repeat across chats).
// A key that finds nothing, or a removal, resets the object and clears messageId, which makes it
// inactive until a key is set again. An object made for a reply's quote (setQuotingReply, before
// the key) takes the key as the quoted message's remote id in the reply's chat only
// (QuotedMessage), never as a local id.
class MessageInfo : public InfoObject
{
    Q_OBJECT
    Q_PROPERTY(QString messageId READ messageId WRITE setMessageId NOTIFY messageIdChanged)
    Q_PROPERTY(bool valid READ valid WRITE setValid NOTIFY validChanged)
    Q_PROPERTY(QString remoteMessageId READ remoteMessageId WRITE setRemoteMessageId NOTIFY
                   remoteMessageIdChanged)
    Q_PROPERTY(QString replyMessageId READ replyMessageId WRITE setReplyMessageId NOTIFY
                   replyMessageIdChanged)
    Q_PROPERTY(
        QString senderPkHash READ senderPkHash WRITE setSenderPkHash NOTIFY senderPkHashChanged)
    Q_PROPERTY(QString receiverPkHash READ receiverPkHash WRITE setReceiverPkHash NOTIFY
                   receiverPkHashChanged)
    Q_PROPERTY(QString groupUuid READ groupUuid WRITE setGroupUuid NOTIFY groupUuidChanged)
    Q_PROPERTY(QDateTime time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(QDateTime editTime READ editTime WRITE setEditTime NOTIFY editTimeChanged)
    Q_PROPERTY(vorlane::MessageManager::MessageStatus status READ status WRITE setStatus NOTIFY
                   statusChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool incoming READ incoming WRITE setIncoming NOTIFY incomingChanged)
    Q_PROPERTY(QDateTime expiration READ expiration NOTIFY expirationChanged)
    Q_PROPERTY(QString messageType READ messageType NOTIFY messageTypeChanged)
    Q_PROPERTY(QString attachmentId READ attachmentId NOTIFY attachmentIdChanged)
    Q_PROPERTY(QString shortMessageString READ shortMessageString NOTIFY shortMessageStringChanged)
    Q_PROPERTY(int systemType READ systemType NOTIFY systemTypeChanged)
    Q_PROPERTY(QString messagePreview READ messagePreview NOTIFY messagePreviewChanged)
    Q_PROPERTY(bool silent READ silent WRITE setSilent NOTIFY silentChanged)
    Q_PROPERTY(QString forwardMessageId READ forwardMessageId WRITE setForwardMessageId NOTIFY
                   forwardMessageIdChanged)

public:
    using Status = vorlane::MessageManager::MessageStatus;

    explicit MessageInfo(QObject *parent = nullptr);

    QString messageId() const { return m_messageId; }
    void setMessageId(const QString &messageId);
    bool valid() const { return m_valid; }
    void setValid(bool valid);
    QString remoteMessageId() const { return m_remoteMessageId; }
    void setRemoteMessageId(const QString &value);
    QString replyMessageId() const { return m_replyMessageId; }
    void setReplyMessageId(const QString &value);
    QString senderPkHash() const { return m_senderPkHash; }
    void setSenderPkHash(const QString &value);
    QString receiverPkHash() const { return m_receiverPkHash; }
    void setReceiverPkHash(const QString &value);
    QString groupUuid() const { return m_groupUuid; }
    void setGroupUuid(const QString &value);
    QDateTime time() const { return m_time; }
    void setTime(const QDateTime &value);
    QDateTime editTime() const { return m_editTime; }
    void setEditTime(const QDateTime &value);
    Status status() const { return m_status; }
    void setStatus(Status value);
    QString text() const { return m_text; }
    void setText(const QString &value);
    bool incoming() const { return m_incoming; }
    void setIncoming(bool value);
    QDateTime expiration() const { return m_expiration; }
    void setExpiration(const QDateTime &value);
    QString messageType() const { return m_messageType; }
    void setMessageType(const QString &value);
    QString attachmentId() const { return m_attachmentId; }
    void setAttachmentId(const QString &value);
    int systemType() const { return m_systemType; }
    void setSystemType(int value);
    bool silent() const { return m_silent; }
    void setSilent(bool value);
    QString forwardMessageId() const { return m_forwardMessageId; }
    void setForwardMessageId(const QString &value);

    // The text of a text message, else the text id of the message kind's label; empty for kinds
    // without one.
    QString shortMessageString() const;
    // The text with each run of white space made one blank, else shortMessageString.
    QString messagePreview() const;

    void update();
    void updateWithMessagePtr(const QSharedPointer<Proto::Message> &message);
    void reset();
    // The key names the message that reply quotes.
    void setQuotingReply(const QuotedMessage::Reply &reply);

signals:
    void messageIdChanged();
    void validChanged();
    void remoteMessageIdChanged();
    void replyMessageIdChanged();
    void senderPkHashChanged();
    void receiverPkHashChanged();
    void groupUuidChanged();
    void timeChanged();
    void editTimeChanged();
    void statusChanged();
    void textChanged();
    void incomingChanged();
    void expirationChanged();
    void messageTypeChanged();
    void attachmentIdChanged();
    void shortMessageStringChanged();
    void systemTypeChanged();
    void messagePreviewChanged();
    void silentChanged(bool silent);
    void forwardMessageIdChanged(const QString &forwardMessageId);

protected:
    void environmentSet() override;

private:
    bool isActive() const;
    // Whether message is the one shown, or, before one is, one the key names.
    bool isOwnMessage(const Proto::Message &message) const;
    void onMessagesInserted(const ObjectPtrVector &records);
    void onMessagesUpdated(const ObjectPtrVector &records);
    void onMessagesRemoved(const ObjectIdVector &ids);
    void applyFields(const Proto::Message *message);

    QString m_messageId;
    qint64 m_key = 0;
    std::optional<QuotedMessage::Reply> m_quotingReply;
    // The local id of the message applied last; 0 while none is.
    qint64 m_localId = 0;
    bool m_valid = false;
    QString m_senderPkHash;
    QString m_receiverPkHash;
    QString m_groupUuid;
    QDateTime m_time;
    QDateTime m_editTime;
    Status m_status = Status::MessageStatusPersisted;
    QString m_text;
    bool m_incoming = false;
    QDateTime m_expiration;
    QString m_messageType;
    QString m_attachmentId;
    QString m_remoteMessageId;
    QString m_replyMessageId;
    int m_systemType = 0;
    bool m_silent = false;
    QString m_forwardMessageId;
};
