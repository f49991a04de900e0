#include "crypto/module/DataBlock.h"

#include "crypto/module/HmacSha256.h"

#include <openssl/crypto.h>

#include <cstdlib>

namespace vorlane::DataBlock {

namespace {

constexpr char kIvDigits[] = VORLANE_DATA_BLOCK_IV;
static_assert(sizeof kIvDigits == aesIvSize + 1, "the IV is 16 digits");

} // namespace

const unsigned char fixedIv[aesIvSize]
    = {kIvDigits[0],  kIvDigits[1],  kIvDigits[2],  kIvDigits[3], kIvDigits[4],  kIvDigits[5],
       kIvDigits[6],  kIvDigits[7],  kIvDigits[8],  kIvDigits[9], kIvDigits[10], kIvDigits[11],
       kIvDigits[12], kIvDigits[13], kIvDigits[14], kIvDigits[15]};

void writeLengthField(quint64 length, unsigned char *field)
{
    for (int i = 0; i < lengthFieldSize; ++i)
        field[i] = static_cast<unsigned char>(length >> (8 * i));
}

quint64 readLengthField(const unsigned char *field)
{
    quint64 length = 0;
    for (int i = lengthFieldSize - 1; i >= 0; --i)
        length = (length << 8) | field[i];
    return length;
}

namespace {

Reading failed(Failure failure, const CbcRun &cipher = {})
{
    Reading reading;
    reading.failure = failure;
    reading.cipher = cipher;
    return reading;
}

} // namespace

qint64 write(const unsigned char *plain, quint64 length, const unsigned char *key,
             const unsigned char *iv, const unsigned char *hmacKey, unsigned char *out)
{
    if (length > maxPlainLength)
        return -1;
    unsigned char mac[HmacSha256::macSize];
    if (CryptoModule::hmacData(plain, length, hmacKey, mac) != 0)
        return -1;
    unsigned char field[lengthFieldSize];
    writeLengthField(length, field);

    const qint64 head = CryptoModule::aesCbcEncrypt(field, lengthFieldSize, key, iv, out);
    if (head != qint64(lengthPieceSize))
        return -1;
    const qint64 body = CryptoModule::aesCbcEncrypt(plain, length, key, iv, out + head);
    if (body != qint64(paddedSize(length)))
        return -1;
    const qint64 tail = CryptoModule::aesCbcEncrypt(mac, sizeof mac, key, iv, out + head + body);
    OPENSSL_cleanse(mac, sizeof mac);
    if (tail != qint64(macPieceSize))
        return -1;
    return head + body + tail;
}

Reading read(const unsigned char *block, quint64 length, const unsigned char *key,
             const unsigned char *iv, const unsigned char *hmacKey, unsigned char **plain)
{
    *plain = nullptr;
    if (length <= lengthPieceSize)
        return failed(Failure::TooShort);

    unsigned char field[lengthPieceSize];
    const CbcRun head = runAesCbc(CipherContext::Decrypt, block, lengthPieceSize, key, iv, field);
    if (head.length != lengthFieldSize)
        return failed(Failure::LengthPiece, head);
    const quint64 plainLength = readLengthField(field);

    // The length field comes from outside: it must describe this block before it sizes anything.
    if (plainLength > maxPlainLength || blockSize(plainLength) != length)
        return failed(Failure::BlockSize);
    const quint64 bodySize = paddedSize(plainLength);
    auto *buffer = static_cast<unsigned char *>(std::malloc(bodySize));
    if (!buffer)
        return failed(Failure::Allocation);
    const auto fail = [&](Failure failure, const CbcRun &cipher = {}) {
        releaseSecret(buffer, bodySize);
        return failed(failure, cipher);
    };

    const CbcRun body
        = runAesCbc(CipherContext::Decrypt, block + lengthPieceSize, bodySize, key, iv, buffer);
    if (body.length != qint64(plainLength))
        return fail(Failure::Body, body);

    unsigned char storedMac[macPieceSize];
    const CbcRun tail = runAesCbc(CipherContext::Decrypt, block + lengthPieceSize + bodySize,
                                  macPieceSize, key, iv, storedMac);
    if (tail.length != HmacSha256::macSize)
        return fail(Failure::MacPiece, tail);

    unsigned char mac[HmacSha256::macSize];
    if (CryptoModule::hmacData(buffer, plainLength, hmacKey, mac) != 0)
        return fail(Failure::MacComputation);
    if (CRYPTO_memcmp(mac, storedMac, sizeof mac) != 0)
        return fail(Failure::MacMismatch);

    *plain = buffer;
    Reading reading;
    reading.length = qint64(plainLength);
    return reading;
}

} // namespace vorlane::DataBlock

namespace CryptoModule {

qint64 symmetricEncrypt(const unsigned char *plain, quint64 length, const unsigned char *aesKey,
                        const unsigned char *, const unsigned char *hmacKey, unsigned char **out)
{
    using namespace vorlane;
    *out = nullptr;
    if (length > DataBlock::maxPlainLength)
        return -1;
    CBuffer block(static_cast<unsigned char *>(std::malloc(length + 136)));
    if (!block)
        return -1;
    const qint64 written
        = DataBlock::write(plain, length, aesKey, DataBlock::fixedIv, hmacKey, block.get());
    if (written < 0)
        return -1;
    *out = block.release();
    return written;
}

qint64 symmetricDecrypt(const unsigned char *block, quint64 length, const unsigned char *aesKey,
                        const unsigned char *, const unsigned char *hmacKey, unsigned char **out)
{
    using namespace vorlane;
    return DataBlock::read(block, length, aesKey, DataBlock::fixedIv, hmacKey, out).length;
}

} // namespace CryptoModule
