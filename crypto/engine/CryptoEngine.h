#pragma once

#include "crypto/engine/FileCipher.h"
#include "crypto/engine/PublicKeyStore.h"
#include "crypto/openssl/OpenSslPointers.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QFile;
class QIODevice;

namespace vorlane {

// The key material of one account: its RSA-2048 key pair (public exponent 15) and self-signed
// certificate, the sync key (the main device's private key on a linked device), the session key
// of the current login and other users' public keys. It seals and opens RSA envelopes, encrypts
// API payloads with the session key, encrypts attachment files and computes key hashes.
//
// One engine per running account, owned by the network manager; nothing is loaded by
// construction. Key files are raw DER: user.key (PKCS#1 RSAPrivateKey, written owner-only),
// userpub.key (SubjectPublicKeyInfo), user.crt (X.509). Key handles returned by the getters stay
// the engine's and stay valid for the engine's life; handles made by makePrivateKeyFromB64Der
// and makePublicKeyFromB64Der belong to the caller (EVP_PKEY_free).
//
// Failures return false, an empty result or a null handle, with a critical line in
// "cryptoengine" that begins with the method's name and never holds key material. The engine
// takes no lock of its own (the key store locks itself); everything but the file functions,
// the envelope opening and the key store is meant for the GUI thread.
class CryptoEngine
{
public:
    using FileKeys = vorlane::FileKeys;

    CryptoEngine();
    ~CryptoEngine();
    Q_DISABLE_COPY_MOVE(CryptoEngine)

    // A key pair's DER halves; both empty when none was made.
    struct KeyPairDer
    {
        QByteArray privateDer;
        QByteArray publicDer;
    };

    // Account keys and certificate. generateKeys() is newKeyPair() then adoptKeys(); the slow
    // half, newKeyPair(), runs on any thread.
    bool generateKeys();
    static KeyPairDer newKeyPair();
    // Makes pair the account's keys; false, the keys unchanged, for a pair that is empty or
    // does not read.
    bool adoptKeys(KeyPairDer pair);
    bool saveKeys(const QString &privateKeyPath, const QString &publicKeyPath);
    bool loadKeys(const QString &privateKeyPath, const QString &publicKeyPath);
    bool loadSyncKey(const QString &path);
    void deleteSyncKey();
    static QByteArray pubkeyFromPrivKey(EVP_PKEY *key);
    bool generateCert();
    bool saveCert(const QString &path) const;
    bool loadCert(const QString &path);
    // The certificate's DER in URL-safe Base64 with "=" padding.
    QString getCertBase64() const;
    // The own key hash in its one stored form: URL-safe Base64 with "=" padding of SHA-256
    // over the own public key DER, 44 characters.
    QByteArray pkHash() const;
    // The same over the sync key's public half; empty without a sync key.
    QByteArray pkHashSync() const;
    // The raw 32-byte SHA-256 digest.
    static QByteArray hash(const QByteArray &data);
    // A fresh key pair in malloc'd DER buffers the caller frees; the engine's keys stay as they
    // are. Null buffers and zero lengths on failure.
    static void generateRsaKeypair(unsigned char **privateDer, int *privateLength,
                                   unsigned char **publicDer, int *publicLength);
    // Keys from URL-safe Base64 DER text (characters outside that alphabet are skipped).
    static EVP_PKEY *makePrivateKeyFromB64Der(const QByteArray &text);
    static EVP_PKEY *makePublicKeyFromB64Der(const QByteArray &text);
    EVP_PKEY *getSyncPrivKey() const { return m_syncPrivateKey.get(); }
    EVP_PKEY *getSyncPubKey() const { return m_syncPublicKey.get(); }

    // API payloads: data blocks under a session key (its first 32 bytes as AES key, its first
    // 16 as HMAC key, the fixed IV). A session key shorter than 32 bytes makes both fail.
    // encrypt() and decrypt() use the current login's key.
    QByteArray encrypt(const QByteArray &payload) const;
    QByteArray decrypt(const QByteArray &block) const;
    static QByteArray decryptWith(const QByteArray &block, const QByteArray &sessionKey);
    // The current login's session key; empty before a login opened one.
    QByteArray sessionKey() const { return m_sessionKey; }
    // Opens the session key of a login answer with the own private key; it replaces the
    // previous one, or leaves the engine without one when it does not open.
    void decryptKeyAndIv(const QByteArray &encrypted, const QByteArray &wrappedKey,
                         const QByteArray &iv);
    // Installs a session key opened with rsaDecrypt().
    void setSessionKey(const QByteArray &key) { m_sessionKey = key; }
    QByteArray rsaDecrypt(const QByteArray &encrypted, const QByteArray &wrappedKey,
                          const QByteArray &iv) const;

    // RSA envelopes ([256: wrapped AES key][16: IV][AES-256-CBC ciphertext]).
    QByteArray rsaEncryptAndPack(const QByteArray &data, EVP_PKEY *publicKey) const;
    QByteArray rsaEncryptAndPack(const QByteArray &data, const QByteArray &keyHash) const;
    // A null key means the own private key. An empty plaintext counts as a failure.
    QByteArray rsaUnpackAndDecrypt(const QByteArray &envelope, EVP_PKEY *privateKey) const;
    // As rsaUnpackAndDecrypt, without its critical line: for a caller that tries a second key.
    QByteArray tryUnpackAndDecrypt(const QByteArray &envelope, EVP_PKEY *privateKey) const;
    QByteArray decryptMessage(const QByteArray &envelope, EVP_PKEY *privateKey) const;

    // Attachment files (see FileCipher).
    static FileKeys symmetricEncrypt(QIODevice *input, QFile *output, const QByteArray &aesKey,
                                     const QByteArray &iv, const QByteArray &hmacKey);
    static bool symmetricDecrypt(QIODevice *input, QIODevice *output, const QByteArray &aesKey,
                                 const QByteArray &iv, const QByteArray &hmacKey);
    // Frees what OpenSSL keeps for the calling thread (its random generators). Pool threads
    // call it when their task ends: threads still alive at exit would leave it behind.
    static void releaseThreadState();
    // A null key means the own private key.
    bool asymmetricDecrypt(QIODevice *input, QIODevice *output, EVP_PKEY *privateKey) const;

    // Public key store (see PublicKeyStore); hashes in either Base64 alphabet.
    EVP_PKEY *getPubkey(const QByteArray &hash) const;
    void savePubkey(const QByteArray &hash, const QByteArray &der);
    void loadPubkeys(const QString &folder);
    // True when a key is filed under the hash, or the hash is the own key's.
    bool isHavePubkey(const QByteArray &hash) const;
    // Empties the folder and the store but for the own and the sync key.
    void deletePubkeys();

private:
    // Replaces a handle, keeping the old one alive for callers that may still hold it.
    void replaceKey(EvpPkeyPtr &field, EVP_PKEY *key);
    // The public key DERs with their hashes, which every message's intake asks for.
    void setPublicKeyDer(const QByteArray &der);
    void setSyncPublicKeyDer(const QByteArray &der);

    QByteArray m_privateKeyDer;
    EvpPkeyPtr m_privateKey;
    QByteArray m_syncPrivateKeyDer;
    EvpPkeyPtr m_syncPrivateKey;
    QByteArray m_syncPublicKeyDer;
    QByteArray m_pkHashSync;
    EvpPkeyPtr m_syncPublicKey;
    QByteArray m_publicKeyDer;
    QByteArray m_pkHash;
    QByteArray m_certificate;
    QByteArray m_sessionKey;
    PublicKeyStore m_pubkeys;
    std::vector<EvpPkeyPtr> m_retiredKeys;
};

} // namespace vorlane
