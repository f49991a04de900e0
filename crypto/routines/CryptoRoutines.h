#pragma once

#include <openssl/x509.h>

#include <QByteArray>

// Making the account's RSA key pair and self-signed certificate, and DER forms of keys,
// certificates and signatures. Private keys are PKCS#1 RSAPrivateKey DER, public keys
// SubjectPublicKeyInfo DER; nothing here reads or writes PEM. Objects returned are the caller's
// (EVP_PKEY_free, X509_free, X509_SIG_free); buffers from the two generators are malloc'd.
namespace CryptoRoutines {

constexpr int rsaKeyBits = 2048;
// The system's keys use 15, not the usual 65537; other clients expect it.
constexpr unsigned long rsaPublicExponent = 15;
constexpr long certificateLifetimeSeconds = 31536000;

// A fresh key pair; on failure both buffers are null and both lengths 0.
void generateRsaKeypair(unsigned char **privateDer, int *privateLength, unsigned char **publicDer,
                        int *publicLength);

// A self-signed X.509 certificate of the pair: version field 1, serial 0, empty issuer and
// subject, valid from now for 365 days, no extensions, SHA-256 with RSA. On failure the buffer
// is null and the length 0.
void createSelfSignedCertificate(const unsigned char *privateDer, int privateLength,
                                 const unsigned char *publicDer, int publicLength,
                                 unsigned char **certificateDer, int *certificateLength);

// Parsers: null for bytes that do not parse.
EVP_PKEY *getPrivateKeyFromByteArray(const QByteArray &der);
EVP_PKEY *getPublicKeyFromByteArray(const QByteArray &der);
X509 *getCertificateFromByteArray(const QByteArray &der);

// Encoders: empty for a null object or a failed encoding.
QByteArray getCertificateDer(const X509 *certificate);
QByteArray getPrivateKeyDer(const EVP_PKEY *key);
QByteArray getPublickKeyDer(const EVP_PKEY *key);
QByteArray getSignatureDer(const X509_SIG *signature);

// A new reference to the certificate's public key, or null.
EVP_PKEY *getPublicKey(X509 *certificate);
// A new object holding copies of the certificate's signature algorithm and value, or null.
X509_SIG *getSignature(const X509 *certificate);

} // namespace CryptoRoutines
