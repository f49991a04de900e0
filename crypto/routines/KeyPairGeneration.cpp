/*
 * Generates an RSA key pair with OpenSSL, encodes both halves as DER and hands them out in
 * malloc'd buffers. A stage that fails gives the next an empty result, and the caller is left with
 * the nulls and zeros set at the start.
 */
#include "crypto/routines/CryptoRoutines.h"

#include "crypto/openssl/OpenSslPointers.h"

#include <openssl/rsa.h>

#include <cstring>

namespace CryptoRoutines {

namespace {

using namespace vorlane;

EvpPkeyPtr generateKey()
{
    const EvpPkeyCtxPtr context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    const BignumPtr exponent(BN_new());
    // Size and exponent can be set only after EVP_PKEY_keygen_init; the set1 call does not take
    // the exponent over, so BignumPtr still frees it.
    if (!context || !exponent || BN_set_word(exponent.get(), rsaPublicExponent) != 1
        || EVP_PKEY_keygen_init(context.get()) != 1
        || EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), rsaKeyBits) != 1
        || EVP_PKEY_CTX_set1_rsa_keygen_pubexp(context.get(), exponent.get()) != 1)
        return nullptr;
    EVP_PKEY *key = nullptr;
    if (EVP_PKEY_generate(context.get(), &key) != 1)
        return nullptr;
    return EvpPkeyPtr(key);
}

// The DER in a malloc'd buffer, the form the generators hand out.
CBuffer mallocCopy(const QByteArray &der)
{
    if (der.isEmpty())
        return nullptr;
    CBuffer buffer(static_cast<unsigned char *>(std::malloc(size_t(der.size()))));
    if (buffer)
        std::memcpy(buffer.get(), der.constData(), size_t(der.size()));
    return buffer;
}

} // namespace

void generateRsaKeypair(unsigned char **privateDer, int *privateLength, unsigned char **publicDer,
                        int *publicLength)
{
    *privateDer = *publicDer = nullptr;
    *privateLength = *publicLength = 0;
    const EvpPkeyPtr key = generateKey();
    if (!key)
        return;
    QByteArray privateBytes = getPrivateKeyDer(key.get());
    const QByteArray publicBytes = getPublickKeyDer(key.get());
    CBuffer privateBuffer = mallocCopy(privateBytes);
    CBuffer publicBuffer = mallocCopy(publicBytes);
    // Wipes the encoded private key after the copy and before the early return below; the array
    // keeps its size, which is read afterwards.
    OPENSSL_cleanse(privateBytes.data(), size_t(privateBytes.size()));
    // The outputs are filled only when both copies exist, so the caller gets a whole pair or
    // nothing.
    if (!privateBuffer || !publicBuffer)
        return;
    *privateLength = int(privateBytes.size());
    *publicLength = int(publicBytes.size());
    *privateDer = privateBuffer.release();
    *publicDer = publicBuffer.release();
}

} // namespace CryptoRoutines
