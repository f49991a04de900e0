#pragma once

#include "crypto/openssl/OpenSslPointers.h"

#include <QtGlobal>

namespace vorlane {

// HMAC-SHA256 keyed with the first 16 bytes of its key, whatever the key's length: the form
// every format of the engine uses. The key must hold at least those 16 bytes.
class HmacSha256
{
public:
    static constexpr int keyBytesUsed = 16;
    static constexpr int macSize = 32;

    HmacSha256() = default;
    Q_DISABLE_COPY_MOVE(HmacSha256)

    bool init(const unsigned char *key);
    bool update(const unsigned char *data, quint64 length);
    // Writes the 32-byte MAC.
    bool final(unsigned char *mac);

private:
    EvpMacCtxPtr m_context;
};

} // namespace vorlane

namespace CryptoModule {

// HMAC-SHA256 of the data keyed with the key's first 16 bytes into mac (32 bytes, the
// caller's). 0 on success, -1 on failure.
int hmacData(const unsigned char *data, quint64 length, const unsigned char *key,
             unsigned char *mac);

} // namespace CryptoModule
