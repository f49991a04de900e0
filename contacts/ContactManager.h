#pragma once

#include "messenger/parsing/IncomingContacts.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class Account;
class AvatarStorage;
class DatabaseManager;

namespace vorlane {

class ChatManager;
class CryptoEngine;
class NetworkManager;
class SyncManager;

// Contacts of the account. Built so far: the public keys of other users (fetched, checked
// against their hash by the crypto engine's key store, kept there) and what the incoming message
// parser needs: a sender without a contact is stored as a contact with a chat of its own. The
// friend list, profiles and contact links come later: selfContactLink() stays empty and
// onAccessError() only looks the contact up. GUI thread.
class ContactManager : public QObject, public IncomingContacts
{
    Q_OBJECT
    Q_PROPERTY(QString selfContactLink READ selfContactLink NOTIFY selfContactLinkChanged)

public:
    ContactManager(Account *account, DatabaseManager *db, NetworkManager *net, CryptoEngine *crypto,
                   AvatarStorage *avatarStorage, SyncManager *sync, QObject *parent = nullptr);

    void setChatManager(ChatManager *chats) { m_chats = chats; }
    QString selfContactLink() const { return m_selfContactLink; }

    // Asks the server for the keys of hashes; false, without a request, for a one-element list
    // of the own hash or of a hash the server answered without a key before.
    bool getPubkeys(const QList<QByteArray> &hashes);
    void onAccessError(const QString &pkHash);

    bool isNewContact(const QString &pkHash) override;
    void addUnknownContact(const QString &pkHash, int unreadCount) override;
    void updateLastSeen(const QString &pkHash, qint64 time) override;

signals:
    void selfContactLinkChanged();
    void pubKeysSaved(const QSet<QByteArray> &hashes);
    void pubkeyRequestError();

private:
    void onPubkeysAnswered(const QList<QByteArray> &asked, const QVariantList &pubkeys);

    Account *m_account;
    DatabaseManager *m_db;
    NetworkManager *m_net;
    CryptoEngine *m_crypto;
    ChatManager *m_chats = nullptr;
    QString m_selfContactLink;
    // Canonical hashes the server answered without a usable key.
    QSet<QByteArray> m_keyless;
    qint64 m_lastLocalId = 0;
};

} // namespace vorlane
