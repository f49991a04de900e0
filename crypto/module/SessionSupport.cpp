/*
 * Wraps the RSA, data block and record primitives for the session steps. Outgoing data is sealed,
 * signed or encrypted into byte arrays and then joined into one malloc'd packet; incoming packets
 * are split into records whose contents are opened, verified or decrypted. The primitives'
 * differing return codes are turned into empty arrays, booleans or an Opening value, and their C
 * buffers are freed here. Buffers that held decrypted bytes are wiped first.
 */
#include "crypto/module/SessionSupport.h"

#include "crypto/CryptoLogging.h"
#include "crypto/module/DataBlock.h"
#include "crypto/module/Records.h"
#include "crypto/module/RsaEnvelope.h"
#include "crypto/module/RsaSignature.h"

#include <openssl/rand.h>

#include <climits>
#include <cstring>

using namespace vorlane;

namespace CryptoModule::SessionSupport {

namespace {

const unsigned char *aesKeyOf(const unsigned char *keyInfo)
{
    return keyInfo;
}

const unsigned char *hmacKeyOf(const unsigned char *keyInfo)
{
    // The HMAC key starts at byte 48 of the 80-byte key info, which leaves 32 bytes for it.
    return keyInfo + 48;
}

QByteArray adopt(unsigned char *buffer, quint64 length)
{
    // Frees the malloc'd buffer on return, after the QByteArray has made its own copy.
    const CBuffer owned(buffer);
    return QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(length));
}

} // namespace

QList<Record> splitRecords(const unsigned char *packet, quint64 length, int count)
{
    // This check must come first, because the loop takes the record lengths as they stand.
    if (!isResponseValid(packet, length))
        return {};
    QList<Record> records;
    quint64 offset = 0;
    while (offset < length) {
        Record record;
        // The record points into the packet instead of copying it, so the packet must outlive the
        // returned list.
        record.length = unpackData(packet + offset, &record.data);
        records.append(record);
        offset += recordHeaderSize + record.length;
    }
    // Two records where three are expected give an empty list, not a partial one.
    return records.size() == count ? records : QList<Record>();
}

void handOut(const QList<QByteArray> &records, unsigned char **output, quint64 *outputLength)
{
    quint64 total = 0;
    for (const QByteArray &record : records)
        total += recordHeaderSize + quint64(record.size());
    auto *packet = static_cast<unsigned char *>(std::malloc(total));
    // On a failed allocation both outputs keep the values the caller gave them.
    if (!packet)
        return;
    unsigned char *cursor = packet;
    // packData moves the cursor past what it wrote, so the records end up back to back.
    for (const QByteArray &record : records)
        packData(&cursor, quint64(record.size()),
                 reinterpret_cast<const unsigned char *>(record.constData()));
    *output = packet;
    *outputLength = total;
}

void logFailure(const char *tag, const char *text)
{
    qCCritical(lcCryptoEngine).noquote() << tag << text;
}

bool drawRandom(unsigned char *out, int size)
{
    // RAND_bytes can return 0 or -1 on failure, so only 1 counts as success.
    return RAND_bytes(out, size) == 1;
}

quint64 tagValue(const Session *session)
{
    quint64 value = 0;
    // memcpy reads the tag's first eight bytes in host byte order without requiring the array to
    // be aligned.
    std::memcpy(&value, session->sessionTag, sizeof value);
    return value;
}

QByteArray sealKeyInfo(const unsigned char *keyInfo, EVP_PKEY *key)
{
    unsigned char *envelope = nullptr;
    quint64 length = 0;
    if (!rsaEncryptAndPack(keyInfo, sessionKeyInfoSize, key, &envelope, &length))
        return {};
    return adopt(envelope, length);
}

Opening openKeyInfo(const unsigned char *envelope, quint64 length, EVP_PKEY *key,
                    unsigned char *keyInfo)
{
    // The lengths are unsigned, so a record shorter than the header would make the subtraction
    // below wrap to a huge size.
    if (!key || length < Envelope::headerSize)
        return Opening::Unavailable;
    unsigned char *plain = nullptr;
    // The envelope is laid out as wrapped key, IV, then ciphertext, with the first two making up
    // the header.
    const qint64 opened
        = rsaDecrypt(envelope + Envelope::headerSize, length - Envelope::headerSize, envelope,
                     Envelope::wrappedKeySize, envelope + Envelope::wrappedKeySize,
                     Envelope::ivSize, &plain, key);
    // Stays in force for a negative result and for any length other than 0 or 80: -1 and 64 both
    // end as WrongSize, while 0 becomes Unavailable.
    Opening result = Opening::WrongSize;
    if (opened == 0)
        result = Opening::Unavailable;
    else if (opened == sessionKeyInfoSize) {
        // The caller's buffer is written only on this path, so its contents count only after
        // Opened.
        std::memcpy(keyInfo, plain, sessionKeyInfoSize);
        result = Opening::Opened;
    }
    // A result of -1 cast straight to unsigned would ask for a wipe of nearly 2^64 bytes; qMax
    // turns it into 0.
    releaseSecret(plain, quint64(qMax<qint64>(opened, 0)));
    return result;
}

QByteArray sign(const unsigned char *data, quint64 length, EVP_PKEY *key)
{
    unsigned char *signature = nullptr;
    quint64 signatureLength = 0;
    // rsaSign reports success as 0, unlike rsaVerify below, which reports it as 1.
    if (rsaSign(data, length, &signature, &signatureLength, key) != 0)
        return {};
    return adopt(signature, signatureLength);
}

bool verify(const unsigned char *data, quint64 length, const Record &signature, EVP_PKEY *key)
{
    return rsaVerify(data, length, signature.data, signature.length, key) == 1;
}

QByteArray writeBlock(const unsigned char *keyInfo, const unsigned char *data, quint64 length)
{
    unsigned char *block = nullptr;
    const qint64 written = symmetricEncrypt(data, length, aesKeyOf(keyInfo), DataBlock::fixedIv,
                                            hmacKeyOf(keyInfo), &block);
    if (written < 0)
        return {};
    return adopt(block, quint64(written));
}

QByteArray readBlock(const unsigned char *keyInfo, const unsigned char *block, quint64 length)
{
    unsigned char *plain = nullptr;
    const qint64 read = symmetricDecrypt(block, length, aesKeyOf(keyInfo), DataBlock::fixedIv,
                                         hmacKeyOf(keyInfo), &plain);
    if (read <= 0) {
        std::free(plain);
        return {};
    }
    // The bytes are copied out before the C buffer is wiped and freed.
    const QByteArray bytes(reinterpret_cast<const char *>(plain), qsizetype(read));
    releaseSecret(plain, paddedSize(quint64(read)));
    return bytes;
}

bool takeCertificate(const char *tag, const char *state, const unsigned char *der, quint64 length,
                     X509Ptr *certificate, EvpPkeyPtr *key)
{
    const unsigned char *cursor = der;
    // d2i_X509 takes a long, which is 32 bits on 64-bit Windows, so a larger length is refused
    // instead of being cut short.
    X509Ptr parsed(length <= LONG_MAX ? d2i_X509(nullptr, &cursor, long(length)) : nullptr);
    if (!parsed) {
        qCCritical(lcCryptoEngine).noquote()
            << tag << QByteArray("Got error at ") + state + "::d2i_X509";
        return false;
    }
    *certificate = std::move(parsed);
    // X509_get_pubkey returns a reference of its own, so the key can outlive the certificate. If
    // it fails, the new certificate has already replaced the old one.
    key->reset(X509_get_pubkey(certificate->get()));
    if (!*key) {
        qCCritical(lcCryptoEngine).noquote()
            << tag << QByteArray("Got error at ") + state + "::X509_get_pubkey";
        return false;
    }
    return true;
}

bool isExpectedPeerUser(const Session *session, const char *state)
{
    // With no expected key any peer user passes. EVP_PKEY_eq has negative results too, so only 1
    // is a match. peerUserKey must be set before this call.
    if (!session->expectedPeerUserKey
        || EVP_PKEY_eq(session->expectedPeerUserKey.get(), session->peerUserKey.get()) == 1)
        return true;
    qCCritical(lcCryptoEngine).noquote() << "parseResponse"
                                         << QByteArray("Got error at ") + state
            + " - the peer user certificate does not carry the expected key";
    return false;
}

} // namespace CryptoModule::SessionSupport
