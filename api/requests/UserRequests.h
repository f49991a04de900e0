#pragma once

#include "api/Request.h"
#include "api/Response.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

namespace vorlane {

// GET /api/v3/users/<id>, or /api/v3/users/me for an empty id: one profile. The id is the
// server's user id of a key hash (ApiClient::uuidV5); any other text is refused locally.
class GetUserRequest : public Request
{
    Q_OBJECT
public:
    explicit GetUserRequest(const QString &userId, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_userId;
};

class GetUserResponse : public Response
{
public:
    QVariantMap profile() const;
};

// PATCH /api/v3/users/me: the own profile fields that are not empty.
class PatchUsersMeRequest : public Request
{
    Q_OBJECT
public:
    PatchUsersMeRequest(const QString &name, const QString &organisation, const QString &position,
                        const QString &avatar, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_name;
    QString m_organisation;
    QString m_position;
    QString m_avatar;
};

class PatchUsersMeResponse : public Response
{
};

// GET /api/v3/users: the profiles of the given key hashes, or those changed since a time.
class GetUsersRequest : public Request
{
    Q_OBJECT
public:
    explicit GetUsersRequest(const QList<QString> &hashes, QObject *parent = nullptr);
    explicit GetUsersRequest(const QString &lastUpdate, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QList<QString> m_hashes;
    QString m_lastUpdate;
};

class GetUsersResponse : public Response
{
public:
    // One map per profile.
    QVariantList profiles() const;
};

// GET /api/v3/users/<id>/public_link: a user's short contact link; tried once.
class ContactLinkRequest : public Request
{
    Q_OBJECT
public:
    explicit ContactLinkRequest(const QString &userId, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_userId;
};

class ContactLinkResponse : public Response
{
public:
    QString fingerprint() const;
    QString contactLink() const;
};

} // namespace vorlane
