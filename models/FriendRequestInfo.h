#pragma once

#include "models/InfoObject.h"

namespace Proto {
class FriendRequest;
}

// The friend request between the user and one contact (pkHash as inviter or receiver), read
// only. Loads the first request of the key (exact text) and follows inserts and updates naming
// the key in either alphabet and the removal of the request applied; a request not found or
// removed drops the object: status Unknown, then invalid.
class FriendRequestInfo : public InfoObject
{
    Q_OBJECT
    Q_PROPERTY(bool valid READ valid WRITE setValid NOTIFY validChanged)
    Q_PROPERTY(QString pkHash READ pkHash WRITE setPkHash NOTIFY pkHashChanged)
    Q_PROPERTY(QString friendRequestId READ friendRequestId WRITE setFriendRequestId NOTIFY
                   friendRequestIdChanged)
    Q_PROPERTY(QString inviterPkHash READ inviterPkHash NOTIFY inviterPkHashChanged)
    Q_PROPERTY(QString receiverPkHash READ receiverPkHash NOTIFY receiverPkHashChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool incoming READ incoming WRITE setIncoming NOTIFY incomingChanged)
    Q_PROPERTY(FriendRequestStatus status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(bool isNew READ isNew WRITE setIsNew NOTIFY isNewChanged)
    Q_PROPERTY(
        QString inviteMessage READ inviteMessage WRITE setInviteMessage NOTIFY inviteMessageChanged)
    Q_PROPERTY(bool isFriend READ isFriend NOTIFY statusChanged)
    Q_PROPERTY(bool temporarilyHidden READ temporarilyHidden NOTIFY temporarilyHiddenChanged)

public:
    enum FriendRequestStatus { Unknown = 0, Pending = 1, Accepted = 2, Rejected = 3 };
    Q_ENUM(FriendRequestStatus)

    explicit FriendRequestInfo(QObject *parent = nullptr);

    // The stored status texts, compared exactly; any other text is Unknown.
    static FriendRequestStatus statusFromText(const QString &text);

    bool valid() const { return m_valid; }
    // Dropping validity drops the status first.
    void setValid(bool valid);
    QString pkHash() const { return m_pkHash; }
    void setPkHash(const QString &pkHash);
    QString friendRequestId() const { return m_friendRequestId; }
    void setFriendRequestId(const QString &friendRequestId);
    QString inviterPkHash() const { return m_inviterPkHash; }
    QString receiverPkHash() const { return m_receiverPkHash; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    bool incoming() const { return m_incoming; }
    void setIncoming(bool incoming);
    FriendRequestStatus status() const { return m_status; }
    void setStatus(FriendRequestStatus status);
    bool isNew() const { return m_isNew; }
    void setIsNew(bool isNew);
    QString inviteMessage() const { return m_inviteMessage; }
    void setInviteMessage(const QString &inviteMessage);
    bool isFriend() const { return m_status == Accepted; }
    bool temporarilyHidden() const { return m_temporarilyHidden; }

    void update();
    virtual void updateWithFriendRequestPtr(const QSharedPointer<Proto::FriendRequest> &request);

signals:
    void validChanged(bool valid);
    void pkHashChanged(const QString &pkHash);
    void friendRequestIdChanged(const QString &friendRequestId);
    void inviterPkHashChanged(const QString &inviterPkHash);
    void receiverPkHashChanged(const QString &receiverPkHash);
    void nameChanged(const QString &name);
    void incomingChanged(bool incoming);
    void statusChanged(FriendRequestInfo::FriendRequestStatus status);
    void isNewChanged(bool isNew);
    void inviteMessageChanged(const QString &inviteMessage);
    void temporarilyHiddenChanged();

protected:
    void environmentSet() override;

private:
    void onFriendRequestChanged(const ObjectPtrVector &records);
    void onFriendRequestRemoved(const ObjectIdVector &ids);

    bool m_valid = false;
    QString m_pkHash;
    QString m_friendRequestId;
    QString m_inviterPkHash;
    QString m_receiverPkHash;
    QString m_name;
    bool m_incoming = false;
    FriendRequestStatus m_status = Unknown;
    bool m_isNew = false;
    bool m_temporarilyHidden = false;
    QString m_inviteMessage;
};
