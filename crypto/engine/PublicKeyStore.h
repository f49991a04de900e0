#pragma once

#include "crypto/openssl/OpenSslPointers.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <unordered_map>
#include <vector>

namespace vorlane {

// Other users' public keys by key hash: in memory, and one file per key in a folder (the
// account's pubkeys/) so that they survive a restart. A key is filed only under its own hash,
// Base64(SHA-256(DER)); hashes are taken in either Base64 alphabet and kept, and files named,
// in the canonical URL-safe form with "=", so a key saved under one form is found under the
// other and no hash text can name a path outside the folder.
//
// A hash names one DER, so a key filed again (by every key answer and profile) keeps the handle
// filed first. Handles returned by getPubkey stay the store's and stay valid until the store is
// destroyed, also after their entry was removed. All operations lock; the store may be used
// from the GUI thread and a pool thread at once. Log lines go to "cryptoengine" and begin with
// the engine's method name.
class PublicKeyStore
{
public:
    PublicKeyStore() = default;
    Q_DISABLE_COPY_MOVE(PublicKeyStore)

    // The key filed under the hash (possibly null for a DER that did not parse); null with a
    // critical line when nothing is filed under it.
    EVP_PKEY *getPubkey(const QByteArray &hash) const;
    bool contains(const QByteArray &hash) const;

    // Files the key under the hash and writes it to the folder; refused, with a critical line,
    // when the hash is not the key's. An empty DER is ignored.
    void savePubkey(const QByteArray &hash, const QByteArray &der);
    // Files a key in memory only, under its own hash (the account's own keys).
    void fileInMemory(const QByteArray &der);
    // Sets the folder and files every regular, non-hidden file in it under its content's hash.
    void loadPubkeys(const QString &folder);
    // Deletes the folder's files and every entry except those of the kept hashes.
    void deletePubkeys(const QList<QByteArray> &keptHashes);

private:
    void file(const QByteArray &canonicalHash, const QByteArray &der);

    mutable QMutex m_mutex;
    QString m_pubkeyDir;
    std::unordered_map<QByteArray, EvpPkeyPtr> m_pubkeys;
    // Handles of removed entries, kept for callers that still hold them.
    std::vector<EvpPkeyPtr> m_retired;
};

} // namespace vorlane
