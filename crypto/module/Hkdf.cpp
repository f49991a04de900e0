#include "crypto/module/Hkdf.h"

#include "crypto/openssl/OpenSslPointers.h"

#include <openssl/kdf.h>

namespace CryptoModule {

QByteArray hkdfSha256(const QByteArray &secret, const QByteArray &info, int length)
{
    if (secret.isEmpty() || length <= 0)
        return {};
    const vorlane::EvpPkeyCtxPtr context(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    QByteArray out(length, Qt::Uninitialized);
    size_t outLength = size_t(length);
    const auto *secretBytes = reinterpret_cast<const unsigned char *>(secret.constData());
    const auto *infoBytes = reinterpret_cast<const unsigned char *>(info.constData());
    if (!context || EVP_PKEY_derive_init(context.get()) <= 0
        || EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) <= 0
        || EVP_PKEY_CTX_set1_hkdf_key(context.get(), secretBytes, int(secret.size())) <= 0
        || EVP_PKEY_CTX_add1_hkdf_info(context.get(), infoBytes, int(info.size())) <= 0
        || EVP_PKEY_derive(context.get(), reinterpret_cast<unsigned char *>(out.data()), &outLength)
            <= 0
        || outLength != size_t(length))
        return {};
    return out;
}

} // namespace CryptoModule
