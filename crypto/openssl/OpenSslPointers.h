#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <memory>

namespace vorlane {

// Deleter that releases with the given function; lets std::unique_ptr own OpenSSL objects
// and buffers from the C allocator.
template<auto Release>
struct ReleaseWith
{
    template<typename T>
    void operator()(T *object) const
    {
        Release(object);
    }
};

inline void releaseCBuffer(unsigned char *buffer)
{
    std::free(buffer);
}

using EvpPkeyPtr = std::unique_ptr<EVP_PKEY, ReleaseWith<EVP_PKEY_free>>;
using EvpPkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, ReleaseWith<EVP_PKEY_CTX_free>>;
using EvpCipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, ReleaseWith<EVP_CIPHER_CTX_free>>;
using EvpMdCtxPtr = std::unique_ptr<EVP_MD_CTX, ReleaseWith<EVP_MD_CTX_free>>;
using EvpMacPtr = std::unique_ptr<EVP_MAC, ReleaseWith<EVP_MAC_free>>;
using EvpMacCtxPtr = std::unique_ptr<EVP_MAC_CTX, ReleaseWith<EVP_MAC_CTX_free>>;
using X509Ptr = std::unique_ptr<X509, ReleaseWith<X509_free>>;
using X509SigPtr = std::unique_ptr<X509_SIG, ReleaseWith<X509_SIG_free>>;
using BignumPtr = std::unique_ptr<BIGNUM, ReleaseWith<BN_free>>;
// A buffer from malloc, the form in which the primitives hand out their results.
using CBuffer = std::unique_ptr<unsigned char, ReleaseWith<releaseCBuffer>>;

// Wipes and releases a C buffer that may hold plaintext or key bytes.
inline void releaseSecret(unsigned char *buffer, size_t size)
{
    if (buffer)
        OPENSSL_cleanse(buffer, size);
    std::free(buffer);
}

} // namespace vorlane
