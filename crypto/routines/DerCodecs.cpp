/*
 * Translates between OpenSSL objects and DER bytes in QByteArray. The encoders hand their i2d
 * function to encode and the parsers wrap their d2i call for decode, so the null, empty and
 * failure checks sit in those two templates. getSignature instead builds a new X509_SIG from parts
 * of a certificate, which getSignatureDer can then encode.
 */
#include "crypto/routines/CryptoRoutines.h"

#include "crypto/openssl/OpenSslPointers.h"

namespace CryptoRoutines {

namespace {

using namespace vorlane;

// Runs an i2d_* encoder twice: once for the length, once into the buffer.
template<typename T, typename Encoder>
QByteArray encode(const T *object, Encoder encoder)
{
    if (!object)
        return {};
    const int length = encoder(object, nullptr);
    if (length <= 0)
        return {};
    QByteArray der(length, Qt::Uninitialized);
    // The encoder moves the pointer it is given past the bytes it wrote, so it gets this copy and
    // der keeps its start.
    auto *cursor = reinterpret_cast<unsigned char *>(der.data());
    if (encoder(object, &cursor) != length)
        return {};
    return der;
}

template<typename T, typename Decoder>
T *decode(const QByteArray &der, Decoder decoder)
{
    if (der.isEmpty())
        return nullptr;
    const auto *cursor = reinterpret_cast<const unsigned char *>(der.constData());
    return decoder(&cursor, long(der.size()));
}

} // namespace

EVP_PKEY *getPrivateKeyFromByteArray(const QByteArray &der)
{
    // A PKCS#1 key does not name its algorithm, so the type is passed in; SubjectPublicKeyInfo
    // carries its own.
    return decode<EVP_PKEY>(der, [](const unsigned char **cursor, long length) {
        return d2i_PrivateKey(EVP_PKEY_RSA, nullptr, cursor, length);
    });
}

EVP_PKEY *getPublicKeyFromByteArray(const QByteArray &der)
{
    return decode<EVP_PKEY>(der, [](const unsigned char **cursor, long length) {
        return d2i_PUBKEY(nullptr, cursor, length);
    });
}

X509 *getCertificateFromByteArray(const QByteArray &der)
{
    return decode<X509>(der, [](const unsigned char **cursor, long length) {
        return d2i_X509(nullptr, cursor, length);
    });
}

QByteArray getCertificateDer(const X509 *certificate)
{
    return encode(certificate, i2d_X509);
}

QByteArray getPrivateKeyDer(const EVP_PKEY *key)
{
    return encode(key, i2d_PrivateKey);
}

QByteArray getPublickKeyDer(const EVP_PKEY *key)
{
    return encode(key, i2d_PUBKEY);
}

QByteArray getSignatureDer(const X509_SIG *signature)
{
    return encode(signature, i2d_X509_SIG);
}

EVP_PKEY *getPublicKey(X509 *certificate)
{
    return certificate ? X509_get_pubkey(certificate) : nullptr;
}

X509_SIG *getSignature(const X509 *certificate)
{
    if (!certificate)
        return nullptr;
    const ASN1_BIT_STRING *value = nullptr;
    const X509_ALGOR *algorithm = nullptr;
    // Both pointers still belong to the certificate, so their contents are copied below and
    // neither is freed here.
    X509_get0_signature(&value, &algorithm, certificate);
    X509SigPtr signature(X509_SIG_new());
    if (!signature || !value || !algorithm)
        return nullptr;
    X509_ALGOR *ownAlgorithm = nullptr;
    ASN1_OCTET_STRING *ownValue = nullptr;
    X509_SIG_getm(signature.get(), &ownAlgorithm, &ownValue);
    // The certificate's BIT STRING becomes an OCTET STRING of the same bytes, 256 of them for a
    // 2048-bit RSA key.
    if (X509_ALGOR_copy(ownAlgorithm, algorithm) != 1
        || ASN1_OCTET_STRING_set(ownValue, ASN1_STRING_get0_data(value), ASN1_STRING_length(value))
            != 1)
        return nullptr;
    return signature.release();
}

} // namespace CryptoRoutines
