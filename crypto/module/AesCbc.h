#pragma once

#include "crypto/openssl/CipherContext.h"

#include <QtGlobal>

namespace vorlane {

constexpr int aesKeySize = 32;
constexpr int aesIvSize = 16;
constexpr int aesBlockSize = 16;

// Length of the AES-CBC ciphertext of length bytes under PKCS#7 padding: the next multiple of
// 16, or a whole block more when length already is one. Valid while length < 2^64 - 16.
constexpr quint64 paddedSize(quint64 length)
{
    return aesBlockSize * (length / aesBlockSize + 1);
}

// One AES-256-CBC run (its own context, from the given IV). On failure length is -1 and
// failedStep names the OpenSSL call; updateLength is what the update step produced.
struct CbcRun
{
    qint64 length = -1;
    const char *failedStep = nullptr;
    qint64 updateLength = 0;
};

CbcRun runAesCbc(CipherContext::Direction direction, const unsigned char *in, quint64 length,
                 const unsigned char *key, const unsigned char *iv, unsigned char *out);

} // namespace vorlane

namespace CryptoModule {

// AES-256-CBC with PKCS#7 padding; key 32 bytes, IV 16 bytes. The encryption needs length + 16
// bytes of room in out and returns paddedSize(length); the decryption needs length bytes and
// returns the unpadded length. -1 on failure (a wrong padding included).
qint64 aesCbcEncrypt(const unsigned char *data, quint64 length, const unsigned char *key,
                     const unsigned char *iv, unsigned char *out);
qint64 aesCbcDecrypt(const unsigned char *data, quint64 length, const unsigned char *key,
                     const unsigned char *iv, unsigned char *out);

} // namespace CryptoModule
