/*
 * Answers the group manager from the message manager, the database and the API client. No answer
 * is cached, so every question goes to its source again, and the three pointers are used untested.
 */
#include "messenger/MessengerGroupEnvironment.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/group.qpb.h"

namespace vorlane {

MessengerGroupEnvironment::MessengerGroupEnvironment(MessageManager *messages, DatabaseManager *db,
                                                     NetworkManager *net)
    : m_messages(messages), m_db(db), m_net(net)
{ }

qint64 MessengerGroupEnvironment::currentMSecs() const
{
    return m_messages->currentMSecs();
}

QString MessengerGroupEnvironment::storedGroupPublicKey(const QString &groupUuid) const
{
    // The group is looked up by its "uuid" column and cast to Proto::Group. The test below turns a
    // missing group into an empty key, which a caller can't tell from a stored group whose key is
    // empty.
    const auto group = dwel::persistor::QProtobufPersistObject::cast<Proto::Group>(
        m_db->groups()->loadByUnique(QStringLiteral("uuid"), groupUuid));
    return group ? group->publicKey() : QString();
}

QByteArray MessengerGroupEnvironment::seal(const QByteArray &data, EVP_PKEY *publicKey) const
{
    return m_net->api()->encryptMessage(data, publicKey);
}

QString MessengerGroupEnvironment::myPkHash(bool urlSafe) const
{
    return m_messages->keyHashes().myPkHash(urlSafe);
}

bool MessengerGroupEnvironment::isMyPkHash(const QString &pkHash) const
{
    return m_messages->keyHashes().isMyPkHash(pkHash);
}

} // namespace vorlane
