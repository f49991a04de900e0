#include "api/requests/InviteRequests.h"

#include "api/requests/GroupActionJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

namespace vorlane {

namespace {

const QString kInvitePath = QStringLiteral("/api/invite");

QStringList stringList(const QJsonValue &value)
{
    return value.isArray() ? value.toVariant().toStringList() : QStringList();
}

} // namespace

GetInviteRequest::GetInviteRequest(const QString &groupUuid, const QString &from, int limit,
                                   QObject *parent)
    : Request(parent), m_groupUuid(groupUuid), m_from(from), m_limit(limit)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(QStringLiteral("/api/v2/invite"));
}

QJsonDocument GetInviteRequest::toJson() const
{
    if (!m_groupUuid.isEmpty())
        return QJsonDocument(QJsonObject {{QStringLiteral("group_uuid"), m_groupUuid}});
    QJsonObject object {{QStringLiteral("limit"), m_limit}};
    if (!m_from.isEmpty())
        object.insert(QStringLiteral("from"), m_from);
    return QJsonDocument(object);
}

QList<GetInviteResponse::Invite> GetInviteResponse::invites() const
{
    QList<Invite> list;
    const QJsonArray groups = decryptedResult(QStringLiteral("groups")).toArray();
    for (const QJsonValue &value : groups) {
        const QJsonObject group = value.toObject();
        Invite invite;
        invite.uuid = group.value(QStringLiteral("uuid")).toString();
        invite.invitation = group.value(QStringLiteral("invitation")).toString().toUtf8();
        invite.inviter = group.value(QStringLiteral("inviter")).toString();
        invite.title = group.value(QStringLiteral("title")).toString();
        invite.publicKey = group.value(QStringLiteral("public_key")).toString().toUtf8();
        invite.permissions = stringList(group.value(QStringLiteral("permissions")));
        invite.role = group.value(QStringLiteral("role")).toString();
        invite.timeUpdated = group.value(QStringLiteral("time_updated")).toString();
        invite.isSupport = group.value(QStringLiteral("is_support")).toBool();
        list.append(invite);
    }
    return list;
}

PostInviteRequest::PostInviteRequest(const QString &groupUuid,
                                     const QList<GroupActionSignalMessage> &contacts, bool isCall,
                                     const QString &currentSession, QObject *parent)
    : Request(parent), m_groupUuid(groupUuid), m_contacts(contacts), m_isCall(isCall),
      m_currentSession(currentSession)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(kInvitePath);
}

QJsonDocument PostInviteRequest::toJson() const
{
    QJsonObject object {
        {QStringLiteral("groupudid"), m_groupUuid},
        {QStringLiteral("contacts"), GroupActionJson::contacts(m_contacts, QString())},
    };
    if (m_isCall) {
        object.insert(QStringLiteral("iscall"), true);
        object.insert(QStringLiteral("currentsession"), m_currentSession);
    }
    return QJsonDocument(object);
}

DeleteInviteRequest::DeleteInviteRequest(const QString &groupUuid,
                                         const QList<GroupActionSignalMessage> &contacts,
                                         QObject *parent)
    : Request(parent), m_groupUuid(groupUuid), m_contacts(contacts)
{
    setMethod(QByteArrayLiteral("DELETE"));
    setUrlPath(kInvitePath);
}

QJsonDocument DeleteInviteRequest::toJson() const
{
    QJsonArray targets;
    QJsonObject messages;
    for (int i = 0; i < m_contacts.size(); ++i) {
        const GroupActionSignalMessage &message = m_contacts.at(i);
        targets.append(message.target);
        messages.insert(message.target, message.encryptedString(i, QString()));
    }
    return QJsonDocument(QJsonObject {
        {QStringLiteral("groupudid"), m_groupUuid},
        {QStringLiteral("contacts"), targets},
        {QStringLiteral("messages"), messages},
    });
}

PutInviteRequest::PutInviteRequest(const QString &groupUuid, const QString &action,
                                   const QString &peerHash, const GroupActionSignalMessage &message,
                                   QObject *parent)
    : Request(parent), m_groupUuid(groupUuid), m_action(action), m_peerHash(peerHash),
      m_message(message)
{
    setMethod(QByteArrayLiteral("PUT"));
    setUrlPath(kInvitePath);
}

QJsonDocument PutInviteRequest::toJson() const
{
    return QJsonDocument(QJsonObject {
        {QStringLiteral("group_uuid"), m_groupUuid},
        {QStringLiteral("action"), m_action},
        {QStringLiteral("peer_hash"), m_peerHash},
        {QStringLiteral("message"), m_message.encryptedString(0, QString())},
    });
}

QString PutInviteResponse::groupUuid() const
{
    return decryptedResult(QStringLiteral("group_uuid")).toString();
}

QString PutInviteResponse::oldOwner() const
{
    return decryptedResult(QStringLiteral("old_owner")).toString();
}

QString PutInviteResponse::newOwner() const
{
    return decryptedResult(QStringLiteral("new_owner")).toString();
}

QStringList PutInviteResponse::oldOwnerPermissions() const
{
    return decryptedResult(QStringLiteral("old_owner_permissions")).toVariant().toStringList();
}

QStringList PutInviteResponse::newOwnerPermissions() const
{
    return decryptedResult(QStringLiteral("new_owner_permissions")).toVariant().toStringList();
}

} // namespace vorlane
