#include "sync/WinZipAesCheck.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

namespace vorlane {

namespace {

constexpr int kAesKdfRounds = 1000;
constexpr int kAesVerifierSize = 2;
constexpr int kAesAuthCodeSize = 10;
constexpr qint64 kAesReadChunk = 65536;

int aesKeyLength(zip_uint16_t method)
{
    switch (method) {
    case ZIP_EM_AES_128:
        return 16;
    case ZIP_EM_AES_192:
        return 24;
    case ZIP_EM_AES_256:
        return 32;
    default:
        return 0;
    }
}

struct AesEntryCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

struct MacCloser
{
    void operator()(EVP_MAC_CTX *context) const { EVP_MAC_CTX_free(context); }
};

// Reads exactly size bytes (fewer only at the end of the entry).
QByteArray readUpTo(zip_file_t *file, qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const zip_int64_t n = zip_fread(file, out.data() + got, zip_uint64_t(size - got));
        if (n <= 0)
            break;
        got += n;
    }
    out.truncate(got);
    return out;
}

} // namespace

bool WinZipAesCheck::isAuthentic(zip_t *archive, zip_uint64_t index, zip_uint16_t encryptionMethod,
                                 const QByteArray &password)
{
    const int keyLength = aesKeyLength(encryptionMethod);
    if (keyLength == 0)
        return false;
    std::unique_ptr<zip_file_t, AesEntryCloser> raw(
        zip_fopen_index(archive, index, ZIP_FL_ENCRYPTED));
    if (!raw)
        return false;
    const int saltLength = keyLength / 2;
    const QByteArray header = readUpTo(raw.get(), saltLength + kAesVerifierSize);
    if (header.size() != saltLength + kAesVerifierSize)
        return false;
    QByteArray keys(2 * keyLength + kAesVerifierSize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                               reinterpret_cast<const unsigned char *>(header.constData()),
                               saltLength, kAesKdfRounds, int(keys.size()),
                               reinterpret_cast<unsigned char *>(keys.data()))
        != 1)
        return false;
    if (CRYPTO_memcmp(keys.constData() + 2 * keyLength, header.constData() + saltLength,
                      kAesVerifierSize)
        != 0)
        return false;

    std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr),
                                                          &EVP_MAC_free);
    if (!mac)
        return false;
    std::unique_ptr<EVP_MAC_CTX, MacCloser> context(EVP_MAC_CTX_new(mac.get()));
    char digest[] = "SHA1";
    const OSSL_PARAM params[]
        = {OSSL_PARAM_construct_utf8_string("digest", digest, 0), OSSL_PARAM_construct_end()};
    if (!context
        || EVP_MAC_init(context.get(),
                        reinterpret_cast<const unsigned char *>(keys.constData()) + keyLength,
                        size_t(keyLength), params)
            != 1)
        return false;
    // The last 10 bytes are the code; everything before them is what it covers.
    QByteArray pending;
    for (;;) {
        const QByteArray chunk = readUpTo(raw.get(), kAesReadChunk);
        pending += chunk;
        if (pending.size() > kAesAuthCodeSize) {
            const qsizetype covered = pending.size() - kAesAuthCodeSize;
            if (EVP_MAC_update(context.get(),
                               reinterpret_cast<const unsigned char *>(pending.constData()),
                               size_t(covered))
                != 1)
                return false;
            pending.remove(0, covered);
        }
        if (chunk.size() < kAesReadChunk)
            break;
    }
    if (pending.size() != kAesAuthCodeSize)
        return false;
    unsigned char full[EVP_MAX_MD_SIZE];
    size_t fullLength = 0;
    if (EVP_MAC_final(context.get(), full, &fullLength, sizeof full) != 1
        || fullLength < size_t(kAesAuthCodeSize))
        return false;
    return CRYPTO_memcmp(full, pending.constData(), kAesAuthCodeSize) == 0;
}

} // namespace vorlane
