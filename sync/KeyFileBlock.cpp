/*
 * Derives the AES key from a password and opens the encrypted blocks of the key files.
 * data_decrypt takes a block's three parts in stream order: the length tells how much body to
 * read, and the MAC then vouches for the decrypted body. Each part is read whole and decrypted on
 * its own, and the first failure ends the block without moving the device back. No state is kept
 * between calls, so successive blocks are read by calling again on the same device.
 */
#include "sync/KeyFileBlock.h"

#include "crypto/module/AesCbc.h"
#include "crypto/module/DataBlock.h"
#include "crypto/module/HmacSha256.h"
#include "sync/SyncLogging.h"

#include <QIODevice>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace vorlane {

namespace {

constexpr int kPasswordKeyRounds = 4000;
constexpr int kKeyFileMacSize = 32;
constexpr quint64 kLengthPieceSize = 16;
// Padding adds 1 to 16 bytes, so the 8-byte length fills 16 and the 32-byte MAC, already a
// multiple of 16, takes 48.
constexpr quint64 kMacPieceSize = 48;

const unsigned char *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// Reads exactly size bytes, or returns false.
bool readExactly(QIODevice *device, quint64 size, QByteArray *out)
{
    *out = device->read(qint64(size));
    // A read error gives an empty array, so it fails here just as a short read does.
    return quint64(out->size()) == size;
}

// Decrypts one piece; the plaintext, or a null array when the decryption failed.
QByteArray decryptPiece(const QByteArray &piece, const QByteArray &aesKey)
{
    QByteArray plain(piece.size() + aesBlockSize, Qt::Uninitialized);
    const int length
        = cbc_decrypt(bytesOf(piece), int(piece.size()), bytesOf(aesKey), DataBlock::fixedIv,
                      reinterpret_cast<unsigned char *>(plain.data()));
    if (length < 0)
        return QByteArray();
    plain.truncate(length);
    // An empty plaintext is returned non-null, since null is how callers recognise a failed
    // decryption.
    return plain.isEmpty() ? QByteArray("") : plain;
}

} // namespace

QByteArray KeyFileBlock::passwordKey(const QString &password)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(aesKeySize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), nullptr, 0, kPasswordKeyRounds,
                          EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char *>(key.data()))
        != 1) {
        qCCritical(lcSync) << "passwordKey"
                           << "key derivation failed";
        // An empty key fails the size check in data_decrypt, so a failed derivation opens no
        // block.
        return QByteArray();
    }
    return key;
}

QByteArray KeyFileBlock::certificateKey()
{
    return QByteArrayLiteral(VORLANE_SYNC_CERTIFICATE_KEY);
}

int cbc_decrypt(const unsigned char *data, int length, const unsigned char *key,
                const unsigned char *iv, unsigned char *out)
{
    // Tested before the cast, which would turn a negative length into a huge unsigned one.
    if (length <= 0)
        return -1;
    return int(CryptoModule::aesCbcDecrypt(data, quint64(length), key, iv, out));
}

int hmac_data(const unsigned char *data, int length, const unsigned char *key, unsigned char *out)
{
    // Zero is allowed here, unlike in cbc_decrypt: a block's body may be empty.
    if (length < 0)
        return -1;
    return CryptoModule::hmacData(data, quint64(length), key, out);
}

QByteArray data_decrypt(QIODevice *device, const QByteArray &aesKey, const QByteArray &hmacKey,
                        BlockOutcome *outcome)
{
    BlockOutcome ignored;
    BlockOutcome &result = outcome ? *outcome : ignored;
    // Set first, so that each return below that names no other outcome reports Refused.
    result = BlockOutcome::Refused;
    static const char *const where = "QByteArray vorlane::data_decrypt(QIODevice*, const "
                                     "QByteArray&, const QByteArray&)";
    // The functions below take bare key pointers without a size, so the lengths must be settled
    // here.
    if (aesKey.size() != aesKeySize || hmacKey.size() < HmacSha256::keyBytesUsed) {
        qCWarning(lcSync) << where << "wrong key size";
        return QByteArray();
    }
    QByteArray piece;
    if (!readExactly(device, kLengthPieceSize, &piece)) {
        qCWarning(lcSync) << where << "error read 1 buf";
        result = BlockOutcome::ShortFile;
        return QByteArray();
    }
    const QByteArray lengthField = decryptPiece(piece, aesKey);
    if (lengthField.size() != DataBlock::lengthFieldSize) {
        qCWarning(lcSync) << where << "error decode buf 1";
        return QByteArray();
    }
    const quint64 length
        = DataBlock::readLengthField(reinterpret_cast<const unsigned char *>(lengthField.data()));
    // A sequential device has no known size; -1 skips the check, and a missing part shows up as a
    // short read instead.
    const qint64 left = device->isSequential() ? -1 : device->size() - device->pos();
    // For a body of 20 bytes, 32 + 48 = 80 bytes must be left.
    if (length > DataBlock::maxPlainLength
        || (left >= 0 && paddedSize(length) + kMacPieceSize > quint64(left))) {
        qCWarning(lcSync) << where << "error read 2 buf";
        result = BlockOutcome::ShortFile;
        return QByteArray();
    }
    if (!readExactly(device, paddedSize(length), &piece)) {
        qCWarning(lcSync) << where << "error read 2 buf";
        result = BlockOutcome::ShortFile;
        return QByteArray();
    }
    const QByteArray body = decryptPiece(piece, aesKey);
    // The null test matters when length is 0: a failed decryption also has size 0 and would
    // otherwise match.
    if (body.isNull() || quint64(body.size()) != length) {
        qCWarning(lcSync) << where << "error decode buf 2";
        return QByteArray();
    }
    if (!readExactly(device, kMacPieceSize, &piece)) {
        qCWarning(lcSync) << where << "error read 3 buf";
        result = BlockOutcome::ShortFile;
        return QByteArray();
    }
    const QByteArray storedMac = decryptPiece(piece, aesKey);
    if (storedMac.size() != kKeyFileMacSize) {
        qCWarning(lcSync) << where << "error decode buf 3";
        return QByteArray();
    }
    unsigned char mac[kKeyFileMacSize];
    // mac is compared only once hmac_data has filled it; CRYPTO_memcmp takes the same time
    // wherever the bytes differ.
    if (hmac_data(bytesOf(body), int(body.size()), bytesOf(hmacKey), mac) != 0
        || CRYPTO_memcmp(mac, storedMac.constData(), sizeof mac) != 0) {
        qCWarning(lcSync) << where << "hash compare error";
        return QByteArray();
    }
    // A valid block of length 0 also returns an empty array, so only the outcome tells it from a
    // failure.
    result = BlockOutcome::Read;
    return body;
}

} // namespace vorlane
