#include "api/requests/GroupRequests.h"

#include "api/requests/GroupActionJson.h"

#include <QJsonObject>
#include <QVariant>

namespace vorlane {

namespace {

const QString kGroupPath = QStringLiteral("/api/group");

} // namespace

GetGroupRequest::GetGroupRequest(const QString &groupUuid, QObject *parent)
    : Request(parent), m_groupUuid(groupUuid)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(QStringLiteral("/api/v2/group"));
}

QJsonDocument GetGroupRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("group_uuid"), m_groupUuid}});
}

QString GetGroupResponse::groupUuid() const
{
    return decryptedResult(QStringLiteral("uuid")).toString();
}

QString GetGroupResponse::publicKey() const
{
    return decryptedResult(QStringLiteral("public_key")).toString();
}

QString GetGroupResponse::groupName() const
{
    return decryptedResult(QStringLiteral("title")).toString();
}

bool GetGroupResponse::isSupport() const
{
    return decryptedResult(QStringLiteral("is_support")).toBool();
}

QVariantList GetGroupResponse::members() const
{
    return decryptedResult(QStringLiteral("members")).toVariant().toList();
}

PostGroupRequest::PostGroupRequest(const QString &name,
                                   const QList<GroupActionSignalMessage> &contacts,
                                   const QString &publicKey, bool isSupport,
                                   const QString &selfInvitation, QObject *parent)
    : Request(parent), m_name(name), m_contacts(contacts), m_publicKey(publicKey),
      m_isSupport(isSupport), m_selfInvitation(selfInvitation)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(kGroupPath);
}

QJsonDocument PostGroupRequest::toJson() const
{
    return QJsonDocument(QJsonObject {
        {QStringLiteral("name"), m_name},
        {QStringLiteral("contacts"), GroupActionJson::contacts(m_contacts, m_publicKey)},
        {QStringLiteral("public"), m_publicKey},
        {QStringLiteral("issupport"), m_isSupport},
        {QStringLiteral("self_invitation"), m_selfInvitation},
    });
}

QString PostGroupResponse::groupUuid() const
{
    return decryptedResult(QStringLiteral("groupudid")).toString();
}

PutGroupRequest::PutGroupRequest(const QString &groupUuid, const QString &name, QObject *parent)
    : Request(parent), m_groupUuid(groupUuid), m_name(name)
{
    setMethod(QByteArrayLiteral("PUT"));
    setUrlPath(kGroupPath);
}

QJsonDocument PutGroupRequest::toJson() const
{
    return QJsonDocument(
        QJsonObject {{QStringLiteral("groupudid"), m_groupUuid}, {QStringLiteral("name"), m_name}});
}

DeleteGroupRequest::DeleteGroupRequest(const QString &groupUuid, QObject *parent)
    : Request(parent), m_groupUuid(groupUuid)
{
    setMethod(QByteArrayLiteral("DELETE"));
    setUrlPath(kGroupPath);
}

QJsonDocument DeleteGroupRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("udid"), m_groupUuid}});
}

} // namespace vorlane
