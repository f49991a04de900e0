#include "groups/NewGroupStructure.h"

#include <openssl/rand.h>

namespace {

template<typename T, typename Signal>
void assignField(NewGroupStructure *object, T &field, const T &value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    emit(object->*changed)();
}

} // namespace

NewGroupStructure::NewGroupStructure(QObject *parent) : QObject(parent)
{
    unsigned char bytes[sizeof(m_operationId)] = {};
    if (RAND_bytes(bytes, sizeof(bytes)) == 1)
        memcpy(&m_operationId, bytes, sizeof(bytes));
}

NewGroupStructure::NewGroupStructure(const NewGroupStructure &other) : QObject(nullptr)
{
    *this = other;
}

NewGroupStructure &NewGroupStructure::operator=(const NewGroupStructure &other)
{
    if (this == &other)
        return *this;
    setName(other.m_name);
    setAvatarPath(other.m_avatarPath);
    setParticipants(other.m_participants);
    setOperationId(other.m_operationId);
    setPublicKeyDer(other.m_publicKeyDer);
    setPrivateKeyDer(other.m_privateKeyDer);
    setUuid(other.m_uuid);
    setAvatarTopLeft(other.m_avatarTopLeft);
    setAvatarSize(other.m_avatarSize);
    setIsSupport(other.m_isSupport);
    m_isOneshot = other.m_isOneshot;
    return *this;
}

void NewGroupStructure::setName(const QString &name)
{
    assignField(this, m_name, name, &NewGroupStructure::nameChanged);
}

void NewGroupStructure::setAvatarPath(const QString &avatarPath)
{
    assignField(this, m_avatarPath, avatarPath, &NewGroupStructure::avatarPathChanged);
}

void NewGroupStructure::setParticipants(const QVariantList &participants)
{
    m_participants = participants;
    emit participantsChanged();
}

void NewGroupStructure::setOperationId(uint operationId)
{
    assignField(this, m_operationId, operationId, &NewGroupStructure::operationIdChanged);
}

void NewGroupStructure::setPublicKeyDer(const QByteArray &publicKeyDer)
{
    assignField(this, m_publicKeyDer, publicKeyDer, &NewGroupStructure::publicKeyDerChanged);
}

void NewGroupStructure::setPrivateKeyDer(const QByteArray &privateKeyDer)
{
    assignField(this, m_privateKeyDer, privateKeyDer, &NewGroupStructure::privateKeyDerChanged);
}

void NewGroupStructure::setUuid(const QString &uuid)
{
    assignField(this, m_uuid, uuid, &NewGroupStructure::uuidChanged);
}

void NewGroupStructure::setAvatarTopLeft(const QPoint &avatarTopLeft)
{
    assignField(this, m_avatarTopLeft, avatarTopLeft, &NewGroupStructure::avatarTopLeftChanged);
}

void NewGroupStructure::setAvatarSize(const QSize &avatarSize)
{
    assignField(this, m_avatarSize, avatarSize, &NewGroupStructure::avatarSizeChanged);
}

void NewGroupStructure::setIsSupport(bool isSupport)
{
    assignField(this, m_isSupport, isSupport, &NewGroupStructure::isSupportChanged);
}
