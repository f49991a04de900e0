/*
 * Builds an X.509 certificate in memory from a DER key pair, signs it and returns its DER in a
 * malloc'd buffer. The fields are set before X509_sign because the signature covers them; that
 * call returns the signature's length rather than 1, hence its different check.
 */
#include "crypto/routines/CryptoRoutines.h"

#include "crypto/openssl/OpenSslPointers.h"

#include <cstring>

namespace CryptoRoutines {

void createSelfSignedCertificate(const unsigned char *privateDer, int privateLength,
                                 const unsigned char *publicDer, int publicLength,
                                 unsigned char **certificateDer, int *certificateLength)
{
    using namespace vorlane;
    *certificateDer = nullptr;
    *certificateLength = 0;
    if (!privateDer || !publicDer || privateLength <= 0 || publicLength <= 0)
        return;
    // fromRawData wraps the caller's bytes without copying them; the arrays last only for the
    // parsing, and the parsed key holds its own data.
    const EvpPkeyPtr privateKey(getPrivateKeyFromByteArray(
        QByteArray::fromRawData(reinterpret_cast<const char *>(privateDer), privateLength)));
    const EvpPkeyPtr publicKey(getPublicKeyFromByteArray(
        QByteArray::fromRawData(reinterpret_cast<const char *>(publicDer), publicLength)));
    const X509Ptr certificate(X509_new());
    if (!privateKey || !publicKey || !certificate)
        return;
    // Version field 1 is X.509 version 2; issuer and subject stay the empty names X509_new made.
    if (X509_set_version(certificate.get(), 1) != 1
        || ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 0) != 1
        || !X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0)
        || !X509_gmtime_adj(X509_getm_notAfter(certificate.get()), certificateLifetimeSeconds)
        || X509_set_pubkey(certificate.get(), publicKey.get()) != 1
        || X509_sign(certificate.get(), privateKey.get(), EVP_sha256()) <= 0)
        return;
    const QByteArray der = getCertificateDer(certificate.get());
    if (der.isEmpty())
        return;
    *certificateDer = static_cast<unsigned char *>(std::malloc(size_t(der.size())));
    // The length is still 0 here, so a failed allocation reports the same null and 0 as the other
    // failures.
    if (!*certificateDer)
        return;
    std::memcpy(*certificateDer, der.constData(), size_t(der.size()));
    *certificateLength = int(der.size());
}

} // namespace CryptoRoutines
