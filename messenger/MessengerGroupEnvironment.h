#pragma once

#include "groups/GroupEnvironment.h"

class DatabaseManager;

namespace vorlane {

class MessageManager;
class NetworkManager;

// The group manager's view of the running messenger: the message manager's corrected clock and
// the user's key hashes, the stored group keys and the API client's sealing. Not owning; the
// messenger keeps the objects alive while the group manager lives. GUI thread.
class MessengerGroupEnvironment : public GroupEnvironment
{
public:
    MessengerGroupEnvironment(MessageManager *messages, DatabaseManager *db, NetworkManager *net);

    qint64 currentMSecs() const override;
    QString storedGroupPublicKey(const QString &groupUuid) const override;
    QByteArray seal(const QByteArray &data, EVP_PKEY *publicKey) const override;
    QString myPkHash(bool urlSafe) const override;
    bool isMyPkHash(const QString &pkHash) const override;

private:
    MessageManager *m_messages;
    DatabaseManager *m_db;
    NetworkManager *m_net;
};

} // namespace vorlane
