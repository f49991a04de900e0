#pragma once

#include "api/GroupActionSignalMessage.h"
#include "api/Request.h"
#include "api/Response.h"

#include <QList>
#include <QStringList>

namespace vorlane {

// GET /api/v2/invite: one group's membership record when groupUuid is given, otherwise a
// page of the groups and invitations changed since from (left out when empty).
class GetInviteRequest : public Request
{
    Q_OBJECT
public:
    explicit GetInviteRequest(const QString &groupUuid = QString(), const QString &from = QString(),
                              int limit = 100, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
    QString m_from;
    int m_limit;
};

class GetInviteResponse : public Response
{
public:
    // One group or invitation; a value of another JSON type than expected reads as empty.
    struct Invite
    {
        QString uuid;
        QByteArray invitation; // the group's private key sealed for the user, as sent
        QString inviter;
        QString title;
        QByteArray publicKey; // as sent, not decoded
        QStringList permissions;
        QString role;
        QString timeUpdated;
        bool isSupport = false;
    };

    QList<Invite> invites() const;
};

// POST /api/invite: adds members; each group action message is sealed for the stored
// group key. With isCall the new members are also asked into the running call.
class PostInviteRequest : public Request
{
    Q_OBJECT
public:
    PostInviteRequest(const QString &groupUuid, const QList<GroupActionSignalMessage> &contacts,
                      bool isCall, const QString &currentSession, QObject *parent = nullptr);
    // Seals afresh at every call.
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
    QList<GroupActionSignalMessage> m_contacts;
    bool m_isCall;
    QString m_currentSession;
};

class PostInviteResponse : public Response
{
};

// DELETE /api/invite: removes members (or the user leaves), with one sealed group action
// message per member under its key hash.
class DeleteInviteRequest : public Request
{
    Q_OBJECT
public:
    DeleteInviteRequest(const QString &groupUuid, const QList<GroupActionSignalMessage> &contacts,
                        QObject *parent = nullptr);
    // Seals afresh at every call.
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
    QList<GroupActionSignalMessage> m_contacts;
};

class DeleteInviteResponse : public Response
{
};

// PUT /api/invite: passes the ownership to another member ("transfer_ownership").
class PutInviteRequest : public Request
{
    Q_OBJECT
public:
    PutInviteRequest(const QString &groupUuid, const QString &action, const QString &peerHash,
                     const GroupActionSignalMessage &message, QObject *parent = nullptr);
    // Seals afresh at every call.
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
    QString m_action;
    QString m_peerHash;
    GroupActionSignalMessage m_message;
};

class PutInviteResponse : public Response
{
public:
    QString groupUuid() const;
    QString oldOwner() const;
    QString newOwner() const;
    QStringList oldOwnerPermissions() const;
    QStringList newOwnerPermissions() const;
};

} // namespace vorlane
