#pragma once

#include "crypto/openssl/OpenSslPointers.h"

#include <QtGlobal>

namespace vorlane {

// One run of an EVP cipher (PKCS#7 padding as OpenSSL sets it by default). Owns its context;
// lengths are 64-bit and split into the int-sized steps OpenSSL takes. After a failure,
// failedStep() names the OpenSSL call that failed, in the form the log lines use.
class CipherContext
{
public:
    enum Direction { Encrypt, Decrypt };

    CipherContext() = default;
    Q_DISABLE_COPY_MOVE(CipherContext)

    // Sets cipher, key and IV (the key and IV sizes are the cipher's).
    bool init(const EVP_CIPHER *cipher, Direction direction, const unsigned char *key,
              const unsigned char *iv);
    // Processes length bytes; out needs length + one cipher block of room. Returns the bytes
    // written, or -1.
    qint64 update(const unsigned char *in, quint64 length, unsigned char *out);
    // Writes the last block (at most one cipher block); returns its length, or -1.
    qint64 final(unsigned char *out);

    const char *failedStep() const { return m_failedStep; }

private:
    qint64 fail(const char *encryptStep, const char *decryptStep);

    EvpCipherCtxPtr m_context;
    Direction m_direction = Encrypt;
    const char *m_failedStep = nullptr;
};

} // namespace vorlane
