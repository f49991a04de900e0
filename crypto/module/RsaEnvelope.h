#pragma once

#include <openssl/types.h>

#include <QtGlobal>

namespace vorlane::Envelope {

// The RSA envelope: [256: AES-256 key wrapped for the receiver's RSA-2048 key, PKCS#1 v1.5]
// [16: IV][AES-256-CBC of the plaintext, PKCS#7]. Key and IV are fresh for every envelope;
// there is no MAC (the wire format has none): the padding check is the only integrity check.
constexpr quint64 wrappedKeySize = 256;
constexpr quint64 ivSize = 16;
constexpr quint64 headerSize = wrappedKeySize + ivSize;
// The cipher steps count in int.
constexpr quint64 maxPlainLength = 0x7fffffff - 32;

} // namespace vorlane::Envelope

// Sealing and opening for one RSA key. Keys are the caller's and never released here. Buffers
// handed out are malloc'd and the caller's to free; on failure every out-pointer is null.
namespace CryptoModule {

// Seals for the public key: allocates the ciphertext (length + 16 bytes of room), the wrapped
// key and the IV, and returns the ciphertext length, or -1. Only 2048-bit keys are accepted,
// since every reader takes the first 256 bytes as the wrapped key.
qint64 rsaEncrypt(const unsigned char *data, quint64 length, unsigned char **ciphertext,
                  unsigned char **wrappedKey, int *wrappedKeyLength, unsigned char **iv,
                  int *ivLength, EVP_PKEY *publicKey);

// Seals and joins wrapped key, IV and ciphertext into one malloc'd envelope.
bool rsaEncryptAndPack(const unsigned char *data, quint64 length, EVP_PKEY *publicKey,
                       unsigned char **envelope, quint64 *envelopeLength);

// Unwraps the AES key with the private key and decrypts the ciphertext (the IV needs 16
// bytes). Allocates ciphertextLength + ivLength bytes for the plaintext and returns its length;
// -1 with *plain null on failure.
qint64 rsaDecrypt(const unsigned char *ciphertext, quint64 ciphertextLength,
                  const unsigned char *wrappedKey, quint64 wrappedKeyLength,
                  const unsigned char *iv, quint64 ivLength, unsigned char **plain,
                  EVP_PKEY *privateKey);

// Opens a whole envelope: false for a null key, fewer than 272 bytes, a failed opening or an
// empty plaintext.
bool rsaUnpackAndDecrypt(const unsigned char *envelope, quint64 length, EVP_PKEY *privateKey,
                         unsigned char **plain, quint64 *plainLength);

// rsaDecrypt with the private key given as RSA private key DER.
qint64 rsaDecryptDer(const unsigned char *ciphertext, quint64 ciphertextLength,
                     const unsigned char *wrappedKey, quint64 wrappedKeyLength,
                     const unsigned char *iv, quint64 ivLength, unsigned char **plain,
                     const unsigned char *privateKeyDer, quint64 privateKeyDerLength);

} // namespace CryptoModule
