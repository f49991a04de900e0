/*
 * Signs and checks data through OpenSSL's digest-sign calls, which hash the input with SHA-256 and
 * apply the RSA key to the digest. No padding mode is set, so OpenSSL's default for RSA keys
 * applies on both sides.
 */
#include "crypto/module/RsaSignature.h"

#include "crypto/openssl/OpenSslPointers.h"

namespace CryptoModule {

int rsaSign(const unsigned char *data, quint64 length, unsigned char **signature,
            quint64 *signatureLength, EVP_PKEY *privateKey)
{
    using namespace vorlane;
    *signature = nullptr;
    *signatureLength = 0;
    if (!privateKey)
        return -1;
    const int keySize = EVP_PKEY_get_size(privateKey);
    const EvpMdCtxPtr context(EVP_MD_CTX_new());
    if (keySize <= 0 || !context)
        return -1;
    CBuffer buffer(static_cast<unsigned char *>(std::malloc(size_t(keySize))));
    // Passed in as the buffer's capacity and set by EVP_DigestSignFinal to the bytes written: 256
    // for a 2048-bit key.
    size_t written = size_t(keySize);
    if (!buffer
        || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, privateKey) != 1
        || EVP_DigestSignUpdate(context.get(), data, length) != 1
        || EVP_DigestSignFinal(context.get(), buffer.get(), &written) != 1)
        return -1;
    *signature = buffer.release();
    *signatureLength = written;
    return 0;
}

int rsaVerify(const unsigned char *data, quint64 length, const unsigned char *signature,
              quint64 signatureLength, EVP_PKEY *publicKey)
{
    using namespace vorlane;
    const EvpMdCtxPtr context(EVP_MD_CTX_new());
    if (!publicKey || !context
        || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, publicKey) != 1
        || EVP_DigestVerifyUpdate(context.get(), data, length) != 1)
        return -1;
    const int verified = EVP_DigestVerifyFinal(context.get(), signature, signatureLength);
    // OpenSSL returns 0 for a signature that does not match and may return a negative value for
    // other errors; keeping them apart lets the caller tell a bad signature from a failed check.
    return verified == 1 ? 1 : (verified == 0 ? 0 : -1);
}

} // namespace CryptoModule
