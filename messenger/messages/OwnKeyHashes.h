#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Account;

namespace vorlane {

class CryptoEngine;

// The user's identities as key hashes: the own key hash (of the account's key pair) and the sync
// key hash (of the main device this desktop is linked to, empty while it is not linked). Hashes
// are compared by their decoded bytes, so either Base64 alphabet, with or without padding,
// matches; an empty or undecodable hash never matches, so an unlinked desktop's empty sync hash
// names nobody. Neither object is owned. GUI thread.
class OwnKeyHashes
{
public:
    OwnKeyHashes(CryptoEngine *crypto, Account *account);

    // URL-safe Base64 when urlEncoded, else standard Base64, both with "=" padding.
    QByteArray selfPkHash(bool urlEncoded) const;
    QByteArray syncPkHash(bool urlEncoded) const;
    // The identity the desktop acts under: the sync key hash when linked, else the own.
    QString myPkHash(bool urlEncoded) const;
    // Both hashes, URL-safe: what tells the favourites chat's messages from the others.
    QList<QString> ownHashes() const;

    bool isSelfPkHash(const QString &pkHash) const;
    bool isMyPkHash(const QString &pkHash) const;
    // The key hash peers know the author of a message by, in the stored form: for the user's
    // own messages the identity the desktop acts under, else the sender's; empty when the sender
    // is no key hash.
    QString authorOf(const QString &senderPkHash) const;

private:
    CryptoEngine *m_crypto;
    Account *m_account;
};

} // namespace vorlane
