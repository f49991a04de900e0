/*
 * Keeps parsed public keys in memory under the canonical hash of their DER, with a copy of the DER
 * in a folder. loadPubkeys() sets that folder and fills the map from it; until then savePubkey()
 * can file a key in memory only. Lookups bring the hash they are given to canonical form first, so
 * either Base64 alphabet finds the same entry. One mutex guards the map, the folder path and the
 * retired keys.
 */
#include "crypto/engine/PublicKeyStore.h"

#include "crypto/CryptoLogging.h"
#include "crypto/engine/KeyHash.h"
#include "crypto/routines/CryptoRoutines.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace vorlane {

// The store keeps ownership, so the caller must not free the result. It is null for an unknown
// hash, and also for a filed key whose bytes did not parse.
EVP_PKEY *PublicKeyStore::getPubkey(const QByteArray &hash) const
{
    const QMutexLocker locker(&m_mutex);
    const auto found = m_pubkeys.find(KeyHash::canonical(hash));
    if (found != m_pubkeys.end())
        return found->second.get();
    qCCritical(lcCryptoEngine).noquote() << "getPubkey"
                                         << "Pubkey not found for hash" << hash;
    return nullptr;
}

bool PublicKeyStore::contains(const QByteArray &hash) const
{
    const QMutexLocker locker(&m_mutex);
    // Tells only that an entry exists; its handle may still be null.
    return m_pubkeys.count(KeyHash::canonical(hash)) > 0;
}

void PublicKeyStore::savePubkey(const QByteArray &hash, const QByteArray &der)
{
    qCDebug(lcCryptoEngine).noquote() << "savePubkey" << hash << der.toHex().left(10) + "...";
    if (der.isEmpty())
        return;
    const QByteArray canonical = KeyHash::canonical(hash);
    // The hash must be the digest of these very bytes, so a key cannot be filed under the name of
    // another.
    if (canonical.isEmpty() || canonical != KeyHash::canonicalOf(der)) {
        qCCritical(lcCryptoEngine).noquote()
            << "savePubkey"
            << "Refused a key that does not match its hash" << hash;
        return;
    }
    const QMutexLocker locker(&m_mutex);
    // Filed in memory before the folder is looked at, so the key is usable in this session even
    // when it cannot be written.
    file(canonical, der);
    if (m_pubkeyDir.isEmpty()) {
        qCCritical(lcCryptoEngine).noquote() << "savePubkey"
                                             << "m_pubkeyDir is empty";
        return;
    }
    const QDir folder(m_pubkeyDir);
    if (!folder.exists()) {
        qCCritical(lcCryptoEngine).noquote() << "savePubkey"
                                             << "dir doesn't exist" << m_pubkeyDir;
        return;
    }
    // The URL-safe alphabet has no "/", so the hash serves as a file name. QSaveFile replaces an
    // existing file only at commit(), and a failed write leaves that one as it was.
    QSaveFile output(folder.filePath(QString::fromLatin1(canonical)));
    if (!output.open(QIODevice::WriteOnly) || output.write(der) != der.size() || !output.commit())
        qCCritical(lcCryptoEngine).noquote() << "savePubkey" << output.errorString();
}

void PublicKeyStore::fileInMemory(const QByteArray &der)
{
    const QMutexLocker locker(&m_mutex);
    file(KeyHash::canonicalOf(der), der);
}

void PublicKeyStore::loadPubkeys(const QString &folderPath)
{
    const QMutexLocker locker(&m_mutex);
    // Set even when the folder does not exist; savePubkey() looks for it again on each call.
    m_pubkeyDir = folderPath;
    const QDir folder(folderPath);
    if (!folder.exists()) {
        qCCritical(lcCryptoEngine).noquote() << "loadPubkeys"
                                             << "dir doesn't exist" << folderPath;
        return;
    }
    for (const QString &name : folder.entryList(QDir::Files)) {
        QFile input(folder.filePath(name));
        if (!input.open(QIODevice::ReadOnly)) {
            qCCritical(lcCryptoEngine).noquote() << "loadPubkeys" << input.errorString();
            continue;
        }
        const QByteArray der = input.readAll();
        if (der.isEmpty())
            continue;
        // Taken from the content, not from the file name, so a renamed file is still filed under
        // its true hash.
        const QByteArray hash = KeyHash::canonicalOf(der);
        qCDebug(lcCryptoEngine).noquote() << "loadPubkeys"
                                          << "Save pubkey for:" << hash << der.size();
        file(hash, der);
    }
}

void PublicKeyStore::deletePubkeys(const QList<QByteArray> &keptHashes)
{
    qCDebug(lcCryptoEngine).noquote() << "deletePubkeys";
    const QMutexLocker locker(&m_mutex);
    QDir folder(m_pubkeyDir);
    if (m_pubkeyDir.isEmpty() || !folder.exists()) {
        qCCritical(lcCryptoEngine).noquote() << "deletePubkeys"
                                             << "dir doesn't exist" << m_pubkeyDir;
        return;
    }
    // Removes the files of kept keys too; keptHashes decides only what stays in memory.
    for (const QString &name : folder.entryList(QDir::Files)) {
        if (!folder.remove(name))
            qCCritical(lcCryptoEngine).noquote() << "deletePubkeys"
                                                 << "Cannot remove" << name;
    }
    QList<QByteArray> kept;
    for (const QByteArray &hash : keptHashes)
        kept.append(KeyHash::canonical(hash));
    for (auto entry = m_pubkeys.begin(); entry != m_pubkeys.end();) {
        if (kept.contains(entry->first)) {
            ++entry;
            continue;
        }
        // Moved aside rather than freed, because a pointer handed out by getPubkey() may still be
        // in use.
        m_retired.push_back(std::move(entry->second));
        entry = m_pubkeys.erase(entry);
    }
}

// Takes no lock itself; the caller must hold m_mutex.
void PublicKeyStore::file(const QByteArray &canonicalHash, const QByteArray &der)
{
    // Every entry is filed under its DER's digest, so a filed hash names these very bytes: the
    // filed handle (null for bytes that do not parse) already is their key.
    if (m_pubkeys.count(canonicalHash) > 0)
        return;
    m_pubkeys.emplace(canonicalHash, EvpPkeyPtr(CryptoRoutines::getPublicKeyFromByteArray(der)));
}

} // namespace vorlane
