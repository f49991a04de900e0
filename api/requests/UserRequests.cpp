#include "api/requests/UserRequests.h"

#include "api/requests/OptionalKeys.h"
#include "api/requests/PathId.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vorlane {

namespace {

const QString kUsersPath = QStringLiteral("/api/v3/users");
const QString kInvalidUserId = QStringLiteral("Invalid user id");

} // namespace

GetUserRequest::GetUserRequest(const QString &userId, QObject *parent)
    : Request(parent), m_userId(userId)
{
    setMethod(QByteArrayLiteral("GET"));
    if (m_userId.isEmpty())
        setUrlPath(kUsersPath + QStringLiteral("/me"));
    else if (PathId::isUserId(m_userId))
        setUrlPath(kUsersPath + QLatin1Char('/') + m_userId);
    else
        setLocalError(kInvalidUserId);
}

QJsonDocument GetUserRequest::toJson() const
{
    return QJsonDocument(QJsonObject {});
}

QVariantMap GetUserResponse::profile() const
{
    return decryptedResult(QStringLiteral("profile")).toObject().toVariantMap();
}

PatchUsersMeRequest::PatchUsersMeRequest(const QString &name, const QString &organisation,
                                         const QString &position, const QString &avatar,
                                         QObject *parent)
    : Request(parent), m_name(name), m_organisation(organisation), m_position(position),
      m_avatar(avatar)
{
    setMethod(QByteArrayLiteral("PATCH"));
    setUrlPath(kUsersPath + QStringLiteral("/me"));
    setContentType(QByteArrayLiteral("application/json"));
}

QJsonDocument PatchUsersMeRequest::toJson() const
{
    QJsonObject object;
    OptionalKeys::insertNonEmpty(object,
                                 {
                                     {QStringLiteral("name"), m_name},
                                     {QStringLiteral("organisation"), m_organisation},
                                     {QStringLiteral("position"), m_position},
                                     {QStringLiteral("avatar"), m_avatar},
                                 });
    return QJsonDocument(object);
}

GetUsersRequest::GetUsersRequest(const QList<QString> &hashes, QObject *parent)
    : Request(parent), m_hashes(hashes)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(kUsersPath);
}

GetUsersRequest::GetUsersRequest(const QString &lastUpdate, QObject *parent)
    : Request(parent), m_lastUpdate(lastUpdate)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(kUsersPath);
}

QJsonDocument GetUsersRequest::toJson() const
{
    QJsonObject object;
    if (!m_hashes.isEmpty())
        object.insert(QStringLiteral("fingerprints_list"), QJsonArray::fromStringList(m_hashes));
    else if (!m_lastUpdate.isEmpty())
        object.insert(QStringLiteral("last_update"), m_lastUpdate);
    return QJsonDocument(object);
}

QVariantList GetUsersResponse::profiles() const
{
    return decryptedResult(QStringLiteral("profiles")).toVariant().toList();
}

ContactLinkRequest::ContactLinkRequest(const QString &userId, QObject *parent)
    : Request(parent), m_userId(userId)
{
    setMethod(QByteArrayLiteral("GET"));
    setMaxAttempts(1);
    if (PathId::isUserId(m_userId))
        setUrlPath(kUsersPath + QLatin1Char('/') + m_userId + QStringLiteral("/public_link"));
    else
        setLocalError(kInvalidUserId);
}

QJsonDocument ContactLinkRequest::toJson() const
{
    return QJsonDocument(QJsonObject {});
}

QString ContactLinkResponse::fingerprint() const
{
    return decryptedResult(QStringLiteral("fingerprint")).toString();
}

QString ContactLinkResponse::contactLink() const
{
    return decryptedResult(QStringLiteral("contact_link")).toString();
}

} // namespace vorlane
