#include "crypto/module/AesCtr.h"

#include "crypto/openssl/CipherContext.h"

#include <cstdlib>

namespace CryptoModule {

namespace {

int runCtr(const unsigned char *data, int length, const unsigned char *key, const unsigned char *iv,
           unsigned char **out, quint64 room)
{
    *out = nullptr;
    if (length < 0)
        return -1;
    *out = static_cast<unsigned char *>(std::malloc(room));
    if (!*out)
        return -1;
    vorlane::CipherContext context;
    if (!context.init(EVP_aes_256_ctr(), vorlane::CipherContext::Encrypt, key, iv))
        return -1;
    const qint64 written = context.update(data, quint64(length), *out);
    if (written < 0)
        return -1;
    const qint64 last = context.final(*out + written);
    return last < 0 ? -1 : int(written + last);
}

} // namespace

int gcm_encrypt(const unsigned char *data, int length, const unsigned char *key,
                const unsigned char *iv, unsigned char **out)
{
    return runCtr(data, length, key, iv, out, 2 * quint64(length) + 1);
}

int gcm_decrypt(const unsigned char *data, int length, const unsigned char *key,
                const unsigned char *iv, unsigned char **out)
{
    // Counter mode is its own inverse.
    return runCtr(data, length, key, iv, out, quint64(length) + 1);
}

} // namespace CryptoModule
