/*
 * Adapts CryptoModule and DataBlock to 32-bit lengths and logs what fails during decryption.
 * Signed lengths are checked or clamped before they are widened to quint64, and results are
 * narrowed to int on return. Encryption builds the block in a CBuffer and releases it to the
 * caller only on success; decryption takes a Reading from DataBlock::read and turns its failure
 * into log lines and -1.
 */
#include "crypto/signaling/SignalingEncryption.h"

#include "crypto/CryptoLogging.h"
#include "crypto/module/DataBlock.h"
#include "crypto/module/HmacSha256.h"
#include "crypto/module/RsaEnvelope.h"
#include "crypto/openssl/OpenSslPointers.h"

#include <climits>

using namespace vorlane;

namespace SignalingEncryption {

namespace {

// A null failedStep means that no step failed, and nothing is logged; only the EVP_DecryptFinal_ex
// line also carries updateLength.
void logDecryptStep(const CbcRun &run)
{
    if (!run.failedStep)
        return;
    if (qstrcmp(run.failedStep, "EVP_DecryptFinal_ex") == 0)
        qCCritical(lcCryptoEngine).noquote()
            << "aesCbcDecrypt" << run.failedStep << run.updateLength;
    else
        qCCritical(lcCryptoEngine).noquote() << "aesCbcDecrypt" << run.failedStep;
}

const char *failureText(DataBlock::Failure failure)
{
    switch (failure) {
    case DataBlock::Failure::TooShort:
        return "enc_len <= 0";
    case DataBlock::Failure::LengthPiece:
        return "aesCbcDecrypt";
    case DataBlock::Failure::BlockSize:
        return "enc_len != data_len_blocks_size + DATABLOCKSIZE(HMAC_BYTES_SIZE)";
    case DataBlock::Failure::Body:
        return "plain_size != data_len";
    case DataBlock::Failure::MacPiece:
        return "aesCbcDecrypt2";
    case DataBlock::Failure::MacMismatch:
        return "hash_real[iter] != hash_read[iter]";
    case DataBlock::Failure::Allocation:
        return "malloc";
    // Both cases end in the empty string, which data_decrypt does not log: it returns earlier for
    // None and skips the line for MacComputation.
    case DataBlock::Failure::MacComputation: // not logged
    case DataBlock::Failure::None:
        break;
    }
    return "";
}

} // namespace

int hmacData(const unsigned char *data, int length, const unsigned char *key, unsigned char *mac)
{
    // The length test comes first, so a negative value is never widened; CryptoModule's 0 for
    // success becomes 1 here.
    return length >= 0 && CryptoModule::hmacData(data, quint64(length), key, mac) == 0 ? 1 : 0;
}

int aesCbcEncrypt(const unsigned char *data, int length, const unsigned char *key,
                  const unsigned char *iv, unsigned char *out)
{
    if (length < 0)
        return -1;
    return int(CryptoModule::aesCbcEncrypt(data, quint64(length), key, iv, out));
}

int aesCbcDecrypt(const unsigned char *data, int length, const unsigned char *key,
                  const unsigned char *iv, unsigned char *out)
{
    if (length < 0)
        return -1;
    const CbcRun run = runAesCbc(CipherContext::Decrypt, data, quint64(length), key, iv, out);
    logDecryptStep(run);
    return int(run.length);
}

int data_encrypt(const unsigned char *plain, int length, const unsigned char *aesKey,
                 const unsigned char *iv, const unsigned char *hmacKey, unsigned char **out)
{
    *out = nullptr;
    // The block's length is returned as an int, so a plaintext whose block would exceed INT_MAX is
    // refused before allocation. The sign is tested first because the cast would make a negative
    // length huge.
    if (length < 0 || DataBlock::blockSize(quint64(length)) > INT_MAX)
        return -1;
    CBuffer block(static_cast<unsigned char *>(std::malloc(size_t(length) + 132)));
    if (!block)
        return -1;
    const qint64 written
        = DataBlock::write(plain, quint64(length), aesKey, iv, hmacKey, block.get());
    if (written < 0)
        return -1;
    *out = block.release();
    return int(written);
}

int data_decrypt(const unsigned char *block, int length, const unsigned char *aesKey,
                 const unsigned char *iv, const unsigned char *hmacKey, unsigned char **out)
{
    *out = nullptr;
    // A negative length such as -5 is passed as 0, where a plain cast would give
    // 18446744073709551611.
    const DataBlock::Reading reading
        = DataBlock::read(block, length > 0 ? quint64(length) : 0, aesKey, iv, hmacKey, out);
    if (reading.failure == DataBlock::Failure::None)
        return int(reading.length);
    // A failed cipher step is logged first and then the check it broke, so one bad block can give
    // two lines.
    logDecryptStep(reading.cipher);
    if (reading.failure != DataBlock::Failure::MacComputation)
        qCCritical(lcCryptoEngine).noquote() << "data_decrypt" << failureText(reading.failure);
    return -1;
}

int rsaDecrypt(const unsigned char *ciphertext, quint64 ciphertextLength,
               const unsigned char *wrappedKey, quint64 wrappedKeyLength, const unsigned char *iv,
               quint64 ivLength, unsigned char **plain, EVP_PKEY *privateKey)
{
    // The module is not called on this path, so the output is nulled here.
    if (ciphertextLength > INT_MAX) {
        *plain = nullptr;
        return -1;
    }
    return int(CryptoModule::rsaDecrypt(ciphertext, ciphertextLength, wrappedKey, wrappedKeyLength,
                                        iv, ivLength, plain, privateKey));
}

} // namespace SignalingEncryption
