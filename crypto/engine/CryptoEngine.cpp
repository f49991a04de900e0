/*
 * Keeps an account's keys both as DER bytes, for saving and hashing, and as OpenSSL handles, for
 * use, and passes sealing, opening and file work to the modules below. Keys enter through
 * adoptKeys(), loadKeys() or loadSyncKey(), and the two public DER setters refresh the stored
 * hashes with them. A login answer is opened by rsaDecrypt() with the private key, and the session
 * key it yields then serves encrypt() and decrypt(). Buffers from the C-style modules are copied
 * into byte arrays and released, except where generateRsaKeypair() passes them on.
 */
#include "crypto/engine/CryptoEngine.h"

#include "crypto/CryptoLogging.h"
#include "crypto/engine/KeyHash.h"
#include "crypto/engine/SecretFile.h"
#include "crypto/module/DataBlock.h"
#include "crypto/module/RsaEnvelope.h"
#include "crypto/routines/CryptoRoutines.h"
#include "crypto/signaling/SignalingEncryption.h"

#include <QFile>
#include <QSaveFile>

#include <openssl/crypto.h>
#include <openssl/err.h>

#include <climits>
#include <optional>

namespace vorlane {

namespace {

// encrypt() and decryptWith() hand the session key on as a bare pointer without its length, so a
// shorter key would be read past its end.
constexpr int sessionKeyMinimum = 32;

const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

// Takes over the buffer: owned releases it on return, also when the length is zero or negative and
// nothing is copied.
QByteArray fromCBuffer(unsigned char *buffer, qint64 length)
{
    const CBuffer owned(buffer);
    return length > 0 ? QByteArray(reinterpret_cast<const char *>(buffer), length) : QByteArray();
}

// Copies plaintext out of a C buffer and wipes the buffer.
QByteArray fromSecretBuffer(unsigned char *buffer, qint64 length, quint64 bufferSize)
{
    QByteArray plain
        = length > 0 ? QByteArray(reinterpret_cast<const char *>(buffer), length) : QByteArray();
    // bufferSize may exceed length, so that padding behind the plaintext is wiped too.
    releaseSecret(buffer, bufferSize);
    return plain;
}

// No value means that the file did not open. An empty file gives an empty array, which the callers
// go on to use as content.
std::optional<QByteArray> readFile(const char *method, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcCryptoEngine).noquote() << method << file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

bool writeFile(const char *method, const QString &path, const QByteArray &content)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an earlier file at path as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    qCCritical(lcCryptoEngine).noquote() << method << file.errorString();
    return false;
}

} // namespace

// Without a key m_pkHash is the hash of empty input, not an empty array, which is why
// isHavePubkey() also looks at m_publicKeyDer.
CryptoEngine::CryptoEngine() : m_pkHash(KeyHash::canonicalOf({})) { }
CryptoEngine::~CryptoEngine() = default;

// Handles given out by getSyncPrivKey() and getSyncPubKey() are raw pointers, so the old key moves
// to m_retiredKeys and is freed with the engine instead of here. An empty field retires nothing,
// and a null key just clears the field.
void CryptoEngine::replaceKey(EvpPkeyPtr &field, EVP_PKEY *key)
{
    if (field)
        m_retiredKeys.push_back(std::move(field));
    field.reset(key);
}

bool CryptoEngine::generateKeys()
{
    return adoptKeys(newKeyPair());
}

CryptoEngine::KeyPairDer CryptoEngine::newKeyPair()
{
    unsigned char *privateDer = nullptr;
    unsigned char *publicDer = nullptr;
    int privateLength = 0;
    int publicLength = 0;
    CryptoRoutines::generateRsaKeypair(&privateDer, &privateLength, &publicDer, &publicLength);
    KeyPairDer pair;
    // The pair is filled with both halves or with neither, so adoptKeys() can refuse a failed
    // generation by finding it empty.
    if (privateDer && publicDer && privateLength > 0 && publicLength > 0) {
        pair.privateDer = QByteArray(reinterpret_cast<const char *>(privateDer), privateLength);
        pair.publicDer = fromCBuffer(publicDer, publicLength);
    } else {
        std::free(publicDer);
    }
    // The private buffer is wiped on both paths, while the public one was released in the branch
    // above. qMax keeps a negative length from becoming a huge size_t.
    releaseSecret(privateDer, size_t(qMax(privateLength, 0)));
    return pair;
}

bool CryptoEngine::adoptKeys(KeyPairDer pair)
{
    // The private half is parsed before a member changes, so a failure leaves the current keys and
    // hash in place.
    EVP_PKEY *key = pair.privateDer.isEmpty()
        ? nullptr
        : CryptoRoutines::getPrivateKeyFromByteArray(pair.privateDer);
    if (!key || pair.publicDer.isEmpty()) {
        // EVP_PKEY_free() accepts null, so this one path serves both a key that did not parse and
        // a missing public half.
        EVP_PKEY_free(key);
        qCCritical(lcCryptoEngine).noquote() << "generateKeys"
                                             << "no key pair was made";
        return false;
    }
    m_privateKeyDer = std::move(pair.privateDer);
    setPublicKeyDer(pair.publicDer);
    replaceKey(m_privateKey, key);
    return true;
}

// Writes the private half first; if that fails, the public file is not touched. The key store gets
// the public key once both files are written.
bool CryptoEngine::saveKeys(const QString &privateKeyPath, const QString &publicKeyPath)
{
    QString error;
    if (!SecretFile::write(privateKeyPath, m_privateKeyDer, &error)) {
        qCCritical(lcCryptoEngine).noquote() << "saveKeys" << error;
        return false;
    }
    if (!writeFile("saveKeys", publicKeyPath, m_publicKeyDer))
        return false;
    qCDebug(lcCryptoEngine).noquote() << "saveKeys"
                                      << "Save pubkey to:" << pkHash() << m_publicKeyDer.size();
    m_pubkeys.fileInMemory(m_publicKeyDer);
    return true;
}

// Unlike adoptKeys(), this takes over each half as soon as its file is read, so a false result
// does not mean that the keys are unchanged.
bool CryptoEngine::loadKeys(const QString &privateKeyPath, const QString &publicKeyPath)
{
    qCDebug(lcCryptoEngine).noquote() << "loadKeys" << privateKeyPath << publicKeyPath;
    const std::optional<QByteArray> privateDer = readFile("loadKeys", privateKeyPath);
    if (!privateDer)
        return false;
    m_privateKeyDer = *privateDer;
    replaceKey(m_privateKey, CryptoRoutines::getPrivateKeyFromByteArray(m_privateKeyDer));
    const std::optional<QByteArray> publicDer = readFile("loadKeys", publicKeyPath);
    if (!publicDer)
        return false;
    setPublicKeyDer(*publicDer);
    qCDebug(lcCryptoEngine).noquote() << "loadKeys"
                                      << "Save pubkey to:" << pkHash() << m_publicKeyDer.size();
    m_pubkeys.fileInMemory(m_publicKeyDer);
    // Tested last, so the public key, its hash and the store entry are set even when the private
    // file does not parse.
    if (!m_privateKey) {
        qCCritical(lcCryptoEngine).noquote() << "loadKeys"
                                             << "The private key file holds no RSA private key";
        return false;
    }
    return true;
}

bool CryptoEngine::loadSyncKey(const QString &path)
{
    qCDebug(lcCryptoEngine).noquote() << "loadSyncKey" << path;
    const std::optional<QByteArray> der = readFile("loadSyncKey", path);
    if (!der)
        return false;
    // The OpenSSL error queue belongs to the thread and may still hold entries from earlier work.
    // Emptying it makes ERR_get_error() below speak of this load alone.
    ERR_clear_error();
    m_syncPrivateKeyDer = *der;
    replaceKey(m_syncPrivateKey, CryptoRoutines::getPrivateKeyFromByteArray(m_syncPrivateKeyDer));
    // The file holds the private key only. The public DER is derived from it, and the public
    // handle is then built from that DER, so the order of these steps matters.
    setSyncPublicKeyDer(pubkeyFromPrivKey(m_syncPrivateKey.get()));
    replaceKey(m_syncPublicKey, CryptoRoutines::getPublicKeyFromByteArray(m_syncPublicKeyDer));
    // Only what OpenSSL found wrong is worth a warning.
    if (const unsigned long error = ERR_get_error()) {
        const char *library = ERR_lib_error_string(error);
        const char *reason = ERR_reason_error_string(error);
        qCWarning(lcCryptoEngine).noquote()
            << "loadSyncKey" << (library ? library : "") << (reason ? reason : "");
    }
    // ERR_get_error() removed just the oldest entry; the rest are dropped so that later code on
    // this thread does not take them for its own.
    ERR_clear_error();
    if (!m_syncPrivateKey) {
        qCCritical(lcCryptoEngine).noquote() << "loadSyncKey"
                                             << "The sync key file holds no RSA private key";
        return false;
    }
    return true;
}

// The hash is cleared along with the DER, so pkHashSync() becomes empty. The handles are retired
// and not freed, and a caller still holding one can finish with it.
void CryptoEngine::deleteSyncKey()
{
    m_syncPrivateKeyDer.clear();
    setSyncPublicKeyDer({});
    replaceKey(m_syncPrivateKey, nullptr);
    replaceKey(m_syncPublicKey, nullptr);
}

QByteArray CryptoEngine::pubkeyFromPrivKey(EVP_PKEY *key)
{
    return CryptoRoutines::getPublickKeyDer(key);
}

// Works from the DER members, so keys must have been generated or loaded before. The new
// certificate is parsed and encoded again, and m_certificate is assigned only after both steps
// succeed; on failure the previous certificate stays.
bool CryptoEngine::generateCert()
{
    qCDebug(lcCryptoEngine).noquote() << "generateCert";
    unsigned char *der = nullptr;
    int length = 0;
    CryptoRoutines::createSelfSignedCertificate(bytes(m_privateKeyDer), int(m_privateKeyDer.size()),
                                                bytes(m_publicKeyDer), int(m_publicKeyDer.size()),
                                                &der, &length);
    const QByteArray made = fromCBuffer(der, length);
    if (made.isEmpty()) {
        qCCritical(lcCryptoEngine).noquote() << "generateCert"
                                             << "createSelfSignedCertificate";
        return false;
    }
    const X509Ptr certificate(CryptoRoutines::getCertificateFromByteArray(made));
    if (!certificate) {
        qCCritical(lcCryptoEngine).noquote() << "generateCert"
                                             << "getCertificateFromByteArray";
        return false;
    }
    const QByteArray encoded = CryptoRoutines::getCertificateDer(certificate.get());
    if (encoded.isEmpty()) {
        qCCritical(lcCryptoEngine).noquote() << "generateCert"
                                             << "getCertificateDer";
        return false;
    }
    m_certificate = encoded.toBase64(QByteArray::Base64UrlEncoding);
    return true;
}

// m_certificate is held as Base64 text, ready for getCertBase64(), so it is decoded here to get
// back the raw DER that the file holds.
bool CryptoEngine::saveCert(const QString &path) const
{
    return writeFile("saveCert", path,
                     QByteArray::fromBase64(m_certificate, QByteArray::Base64UrlEncoding));
}

bool CryptoEngine::loadCert(const QString &path)
{
    qCDebug(lcCryptoEngine).noquote() << "loadCert" << path;
    const std::optional<QByteArray> der = readFile("loadCert", path);
    if (!der)
        return false;
    // The content is encoded without being parsed, so true says that the file was opened, not that
    // it holds a certificate.
    m_certificate = der->toBase64(QByteArray::Base64UrlEncoding);
    return true;
}

QString CryptoEngine::getCertBase64() const
{
    return QString::fromLatin1(m_certificate);
}

QByteArray CryptoEngine::pkHash() const
{
    return m_pkHash;
}

QByteArray CryptoEngine::pkHashSync() const
{
    return m_pkHashSync;
}

// pkHash() returns the stored hash without looking at the DER, so the two must change together.
// Assign m_publicKeyDer through this method only.
void CryptoEngine::setPublicKeyDer(const QByteArray &der)
{
    m_publicKeyDer = der;
    m_pkHash = KeyHash::canonicalOf(der);
}

void CryptoEngine::setSyncPublicKeyDer(const QByteArray &der)
{
    m_syncPublicKeyDer = der;
    // An absent sync key gets an empty hash and not the hash of empty input, so that callers can
    // tell that there is none.
    m_pkHashSync = der.isEmpty() ? QByteArray() : KeyHash::canonicalOf(der);
}

QByteArray CryptoEngine::hash(const QByteArray &data)
{
    return KeyHash::digest(data);
}

void CryptoEngine::generateRsaKeypair(unsigned char **privateDer, int *privateLength,
                                      unsigned char **publicDer, int *publicLength)
{
    CryptoRoutines::generateRsaKeypair(privateDer, privateLength, publicDer, publicLength);
}

EVP_PKEY *CryptoEngine::makePrivateKeyFromB64Der(const QByteArray &text)
{
    return CryptoRoutines::getPrivateKeyFromByteArray(
        QByteArray::fromBase64(text, QByteArray::Base64UrlEncoding));
}

EVP_PKEY *CryptoEngine::makePublicKeyFromB64Der(const QByteArray &text)
{
    return CryptoRoutines::getPublicKeyFromByteArray(
        QByteArray::fromBase64(text, QByteArray::Base64UrlEncoding));
}

QByteArray CryptoEngine::encrypt(const QByteArray &payload) const
{
    unsigned char *block = nullptr;
    // data_encrypt takes an int length, so larger payloads become -1 here, before the cast can
    // damage them: 3 GiB, 3221225472 bytes, would turn into -1073741824. The session key is passed
    // twice, once as AES key and once as HMAC key.
    const int length = m_sessionKey.size() < sessionKeyMinimum || payload.size() > INT_MAX
        ? -1
        : SignalingEncryption::data_encrypt(bytes(payload), int(payload.size()),
                                            bytes(m_sessionKey), DataBlock::fixedIv,
                                            bytes(m_sessionKey), &block);
    if (length < 0) {
        qCCritical(lcCryptoEngine).noquote() << "encrypt"
                                             << "data_encrypt";
        return {};
    }
    return fromCBuffer(block, length);
}

QByteArray CryptoEngine::decrypt(const QByteArray &block) const
{
    return decryptWith(block, m_sessionKey);
}

QByteArray CryptoEngine::decryptWith(const QByteArray &block, const QByteArray &sessionKey)
{
    unsigned char *plain = nullptr;
    const int length = sessionKey.size() < sessionKeyMinimum || block.size() > INT_MAX
        ? -1
        : SignalingEncryption::data_decrypt(bytes(block), int(block.size()), bytes(sessionKey),
                                            DataBlock::fixedIv, bytes(sessionKey), &plain);
    // A length of 0 is no failure, yet it gives the same empty array as one; the critical line is
    // what marks the difference.
    if (length < 0) {
        qCCritical(lcCryptoEngine).noquote() << "decrypt"
                                             << "data_decrypt error";
        return {};
    }
    // Wipes the padded size, not just the plaintext: for 20 bytes that is 32, the two whole blocks
    // they fill.
    return fromSecretBuffer(plain, length, paddedSize(quint64(length)));
}

void CryptoEngine::decryptKeyAndIv(const QByteArray &encrypted, const QByteArray &wrappedKey,
                                   const QByteArray &iv)
{
    m_sessionKey = rsaDecrypt(encrypted, wrappedKey, iv);
    if (m_sessionKey.isEmpty())
        qCCritical(lcCryptoEngine).noquote() << "decryptKeyAndIv"
                                             << "The session key does not open with the own key";
}

QByteArray CryptoEngine::rsaDecrypt(const QByteArray &encrypted, const QByteArray &wrappedKey,
                                    const QByteArray &iv) const
{
    unsigned char *plain = nullptr;
    const int length = SignalingEncryption::rsaDecrypt(
        bytes(encrypted), quint64(encrypted.size()), bytes(wrappedKey), quint64(wrappedKey.size()),
        bytes(iv), quint64(iv.size()), &plain, m_privateKey.get());
    // There is no early return here: fromSecretBuffer() turns a negative length into an empty
    // array and still passes the buffer on for release.
    if (length < 0)
        qCCritical(lcCryptoEngine).noquote() << "rsaDecrypt"
                                             << "Failed to open the key material";
    return fromSecretBuffer(plain, length, quint64(encrypted.size() + iv.size()));
}

// The result is longer than data: 20 bytes become 256 + 16 + 32 = 304, because CBC padding fills
// the ciphertext up to whole blocks.
QByteArray CryptoEngine::rsaEncryptAndPack(const QByteArray &data, EVP_PKEY *publicKey) const
{
    unsigned char *envelope = nullptr;
    quint64 length = 0;
    if (!CryptoModule::rsaEncryptAndPack(bytes(data), quint64(data.size()), publicKey, &envelope,
                                         &length)) {
        qCCritical(lcCryptoEngine).noquote() << "rsaEncryptAndPack failed";
        return {};
    }
    return fromCBuffer(envelope, qint64(length));
}

QByteArray CryptoEngine::rsaEncryptAndPack(const QByteArray &data, const QByteArray &keyHash) const
{
    // The handle stays with the key store, so it must not be freed after sealing.
    EVP_PKEY *key = getPubkey(keyHash);
    if (!key) {
        qCCritical(lcCryptoEngine).noquote() << "rsaEncryptAndPack"
                                             << "dosn't have pubkey for pkHash" << keyHash;
        return {};
    }
    return rsaEncryptAndPack(data, key);
}

QByteArray CryptoEngine::rsaUnpackAndDecrypt(const QByteArray &envelope, EVP_PKEY *privateKey) const
{
    QByteArray plain = tryUnpackAndDecrypt(envelope, privateKey);
    // The helper answers a failure and an empty plaintext alike with an empty array, so this test
    // cannot separate them.
    if (plain.isEmpty())
        qCCritical(lcCryptoEngine).noquote() << "rsaUnpackAndDecrypt";
    return plain;
}

QByteArray CryptoEngine::tryUnpackAndDecrypt(const QByteArray &envelope, EVP_PKEY *privateKey) const
{
    EVP_PKEY *key = privateKey ? privateKey : m_privateKey.get();
    unsigned char *plain = nullptr;
    quint64 length = 0;
    if (!CryptoModule::rsaUnpackAndDecrypt(bytes(envelope), quint64(envelope.size()), key, &plain,
                                           &length))
        return {};
    // The call reports no separate buffer size, so the plaintext length also serves as the size to
    // wipe.
    return fromSecretBuffer(plain, qint64(length), length);
}

QByteArray CryptoEngine::decryptMessage(const QByteArray &envelope, EVP_PKEY *privateKey) const
{
    return rsaUnpackAndDecrypt(envelope, privateKey);
}

CryptoEngine::FileKeys CryptoEngine::symmetricEncrypt(QIODevice *input, QFile *output,
                                                      const QByteArray &aesKey,
                                                      const QByteArray &iv,
                                                      const QByteArray &hmacKey)
{
    return FileCipher::encrypt(input, output, aesKey, iv, hmacKey);
}

bool CryptoEngine::symmetricDecrypt(QIODevice *input, QIODevice *output, const QByteArray &aesKey,
                                    const QByteArray &iv, const QByteArray &hmacKey)
{
    return FileCipher::decrypt(input, output, aesKey, iv, hmacKey);
}

// Not static like the two symmetric functions, because a null privateKey is replaced by the
// engine's own key.
bool CryptoEngine::asymmetricDecrypt(QIODevice *input, QIODevice *output,
                                     EVP_PKEY *privateKey) const
{
    return FileCipher::openSealed(input, output, privateKey ? privateKey : m_privateKey.get());
}

EVP_PKEY *CryptoEngine::getPubkey(const QByteArray &hash) const
{
    return m_pubkeys.getPubkey(hash);
}

void CryptoEngine::savePubkey(const QByteArray &hash, const QByteArray &der)
{
    m_pubkeys.savePubkey(hash, der);
}

void CryptoEngine::loadPubkeys(const QString &folder)
{
    m_pubkeys.loadPubkeys(folder);
}

// The caller's hash may use either Base64 alphabet while m_pkHash has the canonical form, so the
// hash is converted before the two are compared.
bool CryptoEngine::isHavePubkey(const QByteArray &hash) const
{
    // Without an own key no hash is the own key's.
    return m_pubkeys.contains(hash)
        || (!m_publicKeyDer.isEmpty() && KeyHash::canonical(hash) == m_pkHash);
}

void CryptoEngine::deletePubkeys()
{
    // These are the hashes to spare. Without a sync key the second one is empty.
    m_pubkeys.deletePubkeys({pkHash(), pkHashSync()});
}

void CryptoEngine::releaseThreadState()
{
    // OpenSSL sets this state up again when the thread next needs it, so a pool thread can call
    // this after each task and go on using the engine.
    OPENSSL_thread_stop();
}

} // namespace vorlane
