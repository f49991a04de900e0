#pragma once

#include <openssl/types.h>

#include <QtGlobal>

// The engine's traffic with the server: data blocks (the same bytes as CryptoModule's, with
// the IV passed in) and opening the RSA-wrapped session key. Lengths are 32-bit; every failing
// check is logged at critical level in "cryptoengine" as the function's tag and the check.
// Output buffers are malloc'd and the caller's; on failure they are null.
namespace SignalingEncryption {

// HMAC-SHA256 keyed with the key's first 16 bytes into mac (32 bytes). 1 on success, 0 on
// failure (unlike CryptoModule::hmacData).
int hmacData(const unsigned char *data, int length, const unsigned char *key, unsigned char *mac);

// AES-256-CBC (PKCS#7) into the caller's out (length + 16 bytes of room); the ciphertext
// length, or -1.
int aesCbcEncrypt(const unsigned char *data, int length, const unsigned char *key,
                  const unsigned char *iv, unsigned char *out);
// The inverse into out (length bytes of room), logging the OpenSSL step that failed.
int aesCbcDecrypt(const unsigned char *data, int length, const unsigned char *key,
                  const unsigned char *iv, unsigned char *out);

// Writes the data block of the plaintext into a buffer of length + 132 bytes; its length, or -1.
int data_encrypt(const unsigned char *plain, int length, const unsigned char *aesKey,
                 const unsigned char *iv, const unsigned char *hmacKey, unsigned char **out);
// Reads a data block into a buffer of the padded body's size; L, or -1.
int data_decrypt(const unsigned char *block, int length, const unsigned char *aesKey,
                 const unsigned char *iv, const unsigned char *hmacKey, unsigned char **out);

// Opens key material sealed in three parts (ciphertext, RSA-wrapped AES key, IV).
int rsaDecrypt(const unsigned char *ciphertext, quint64 ciphertextLength,
               const unsigned char *wrappedKey, quint64 wrappedKeyLength, const unsigned char *iv,
               quint64 ivLength, unsigned char **plain, EVP_PKEY *privateKey);

} // namespace SignalingEncryption
