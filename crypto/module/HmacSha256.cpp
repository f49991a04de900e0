#include "crypto/module/HmacSha256.h"

#include <openssl/core_names.h>

namespace vorlane {

bool HmacSha256::init(const unsigned char *key)
{
    const EvpMacPtr mac(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr));
    if (!mac)
        return false;
    m_context.reset(EVP_MAC_CTX_new(mac.get()));
    if (!m_context)
        return false;
    char digest[] = OSSL_DIGEST_NAME_SHA2_256;
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    return EVP_MAC_init(m_context.get(), key, keyBytesUsed, parameters) == 1;
}

bool HmacSha256::update(const unsigned char *data, quint64 length)
{
    return m_context && EVP_MAC_update(m_context.get(), data, length) == 1;
}

bool HmacSha256::final(unsigned char *mac)
{
    size_t written = 0;
    return m_context && EVP_MAC_final(m_context.get(), mac, &written, macSize) == 1
        && written == macSize;
}

} // namespace vorlane

namespace CryptoModule {

int hmacData(const unsigned char *data, quint64 length, const unsigned char *key,
             unsigned char *mac)
{
    vorlane::HmacSha256 hmac;
    return hmac.init(key) && hmac.update(data, length) && hmac.final(mac) ? 0 : -1;
}

} // namespace CryptoModule
