/*
 * Runs an EVP cipher over input of any 64-bit length. A run is one init, any number of updates,
 * then final, and the caller advances its output pointer by each returned count. Init starts over
 * with a new context, so an object can be reused.
 */
#include "crypto/openssl/CipherContext.h"

#include <algorithm>

namespace vorlane {

namespace {

// Largest step handed to one EVP call: fits an int and keeps whole AES blocks together.
constexpr quint64 maxStep = 1u << 30;

} // namespace

bool CipherContext::init(const EVP_CIPHER *cipher, Direction direction, const unsigned char *key,
                         const unsigned char *iv)
{
    // Set before any step can fail, because fail() picks the logged name by direction.
    m_direction = direction;
    m_failedStep = nullptr;
    m_context.reset(EVP_CIPHER_CTX_new());
    if (!m_context) {
        m_failedStep = "EVP_CIPHER_CTX_new";
        return false;
    }
    if (EVP_CipherInit_ex(m_context.get(), cipher, nullptr, key, iv, direction == Encrypt ? 1 : 0)
        != 1) {
        fail("EVP_EncryptInit_ex", "EVP_DecryptInit_ex");
        return false;
    }
    return true;
}

qint64 CipherContext::update(const unsigned char *in, quint64 length, unsigned char *out)
{
    if (!m_context)
        return -1;
    quint64 written = 0;
    quint64 done = 0;
    do {
        // An input of 2.5 GiB goes through as steps of 1, 1 and 0.5 GiB.
        const int step = int(std::min(length - done, maxStep));
        int produced = 0;
        if (EVP_CipherUpdate(m_context.get(), out + written, &produced, in + done, step) != 1)
            return fail("EVP_EncryptUpdate", "EVP_DecryptUpdate");
        // Input and output advance separately, since the cipher may hold back a block until later.
        written += quint64(produced);
        done += quint64(step);
    } while (done < length);
    return qint64(written);
}

qint64 CipherContext::final(unsigned char *out)
{
    if (!m_context)
        return -1;
    int produced = 0;
    if (EVP_CipherFinal_ex(m_context.get(), out, &produced) != 1)
        return fail("EVP_EncryptFinal_ex", "EVP_DecryptFinal_ex");
    return produced;
}

qint64 CipherContext::fail(const char *encryptStep, const char *decryptStep)
{
    m_failedStep = m_direction == Encrypt ? encryptStep : decryptStep;
    return -1;
}

} // namespace vorlane
