/*
 * Reads the user's two key hashes from the crypto engine and the account at each call and recodes
 * them; nothing is cached here. The comparisons and authorOf() are built on those two readers, so
 * they follow the current state of both objects.
 */
#include "messenger/messages/OwnKeyHashes.h"

#include "app/account/Account.h"
#include "crypto/engine/CryptoEngine.h"
#include "messenger/parsing/Base64Utils.h"

namespace vorlane {

namespace {

QByteArray normalized(const QByteArray &hash, bool urlEncoded)
{
    // An empty hash skips the normalizers and stays empty, which is how myPkHash() finds that
    // there is no sync hash.
    if (hash.isEmpty())
        return QByteArray();
    return urlEncoded ? Utils::normalizeBase64Url(hash) : Utils::normalizeBase64(hash);
}

} // namespace

OwnKeyHashes::OwnKeyHashes(CryptoEngine *crypto, Account *account)
    : m_crypto(crypto), m_account(account)
{ }

QByteArray OwnKeyHashes::selfPkHash(bool urlEncoded) const
{
    return normalized(m_crypto->pkHash(), urlEncoded);
}

QByteArray OwnKeyHashes::syncPkHash(bool urlEncoded) const
{
    return normalized(m_account->syncPkHash().toUtf8(), urlEncoded);
}

QString OwnKeyHashes::myPkHash(bool urlEncoded) const
{
    const QByteArray sync = syncPkHash(urlEncoded);
    return QString::fromLatin1(sync.isEmpty() ? selfPkHash(urlEncoded) : sync);
}

QList<QString> OwnKeyHashes::ownHashes() const
{
    return {QString::fromLatin1(selfPkHash(true)), QString::fromLatin1(syncPkHash(true))};
}

bool OwnKeyHashes::isSelfPkHash(const QString &pkHash) const
{
    return Utils::isSameBase64(pkHash, QString::fromLatin1(selfPkHash(false)));
}

bool OwnKeyHashes::isMyPkHash(const QString &pkHash) const
{
    return isSelfPkHash(pkHash)
        || Utils::isSameBase64(pkHash, QString::fromLatin1(syncPkHash(false)));
}

QString OwnKeyHashes::authorOf(const QString &senderPkHash) const
{
    // Both identities map to one author: with own hash O and sync hash S, O and S both give S;
    // without S, O gives O.
    return Utils::normalizePkHash(isMyPkHash(senderPkHash) ? myPkHash(true) : senderPkHash);
}

} // namespace vorlane
