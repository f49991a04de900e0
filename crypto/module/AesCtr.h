#pragma once

#include <QtGlobal>

namespace CryptoModule {

// AES-256 in counter mode (despite the names: no GCM tag is made or checked). key 32 bytes, iv
// the 16-byte initial counter block. Each allocates *out with malloc (2 x length + 1 bytes for
// the encryption, length + 1 for the decryption), which the caller releases in every case, and
// returns the output length (the input's), or -1.
int gcm_encrypt(const unsigned char *data, int length, const unsigned char *key,
                const unsigned char *iv, unsigned char **out);
int gcm_decrypt(const unsigned char *data, int length, const unsigned char *key,
                const unsigned char *iv, unsigned char **out);

} // namespace CryptoModule
