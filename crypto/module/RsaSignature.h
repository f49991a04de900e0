#pragma once

#include <openssl/types.h>

#include <QtGlobal>

// RSA signatures over SHA-256 with PKCS#1 v1.5 padding; as long as the key's modulus.
namespace CryptoModule {

// Allocates the signature (malloc, key size) into *signature and sets its length; 0, or -1
// with *signature null.
int rsaSign(const unsigned char *data, quint64 length, unsigned char **signature,
            quint64 *signatureLength, EVP_PKEY *privateKey);

// 1 when the signature is valid for the data and key, 0 when it is not, -1 on an error.
int rsaVerify(const unsigned char *data, quint64 length, const unsigned char *signature,
              quint64 signatureLength, EVP_PKEY *publicKey);

} // namespace CryptoModule
