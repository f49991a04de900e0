#pragma once

#include "api/GroupActionSignalMessage.h"
#include "api/Request.h"
#include "api/Response.h"

#include <QList>
#include <QVariantList>

namespace vorlane {

// GET /api/v2/group: one group's description and members.
class GetGroupRequest : public Request
{
    Q_OBJECT
public:
    explicit GetGroupRequest(const QString &groupUuid, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
};

class GetGroupResponse : public Response
{
public:
    QString groupUuid() const;
    QString publicKey() const;
    QString groupName() const;
    bool isSupport() const;
    // One map per member ("peer_hash", "role", "permissions").
    QVariantList members() const;
};

// POST /api/group: creates a group with its invited members. Each member's group action
// message is sealed for the new group's public key (the group is not stored yet).
class PostGroupRequest : public Request
{
    Q_OBJECT
public:
    PostGroupRequest(const QString &name, const QList<GroupActionSignalMessage> &contacts,
                     const QString &publicKey, bool isSupport, const QString &selfInvitation,
                     QObject *parent = nullptr);
    // Seals afresh at every call.
    QJsonDocument toJson() const override;

private:
    QString m_name;
    QList<GroupActionSignalMessage> m_contacts;
    QString m_publicKey;
    bool m_isSupport;
    QString m_selfInvitation;
};

class PostGroupResponse : public Response
{
public:
    // The new group's uuid.
    QString groupUuid() const;
};

// PUT /api/group: renames a group.
class PutGroupRequest : public Request
{
    Q_OBJECT
public:
    PutGroupRequest(const QString &groupUuid, const QString &name, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
    QString m_name;
};

class PutGroupResponse : public Response
{
};

// DELETE /api/group: deletes a group for all its members.
class DeleteGroupRequest : public Request
{
    Q_OBJECT
public:
    explicit DeleteGroupRequest(const QString &groupUuid, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
};

class DeleteGroupResponse : public Response
{
};

} // namespace vorlane
