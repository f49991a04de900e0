#pragma once

#include <openssl/types.h>

#include <QByteArray>

class QFile;
class QIODevice;

namespace vorlane {

// The keys of one encrypted file. All empty means failure.
struct FileKeys
{
    QByteArray aesKey; // 32 bytes
    QByteArray iv; // 16 bytes
    QByteArray hmacKey; // 16 bytes when generated; only the first 16 are used

    bool isEmpty() const { return aesKey.isEmpty() && iv.isEmpty() && hmacKey.isEmpty(); }
};

// Encrypted attachment files, streamed through fixed buffers whatever their size. The
// symmetric format is the data block with the file's own keys:
//   [16: AES-256-CBC of the 8-byte little-endian size][AES-256-CBC of the content]
//   [48: AES-256-CBC of HMAC-SHA256(first 16 bytes of the HMAC key, content)]
// each piece a separate CBC run from the file IV. A sealed file is one RSA envelope.
// Decrypted output reaches its target only once the whole input has been verified (see
// StagedOutput). The HMAC of the content is computed on a thread of each call's own beside the
// cipher (ConcurrentHmac). Stateless; any thread may run these on its own devices. Log lines go
// to "cryptoengine" (progress at info, failures at critical) and begin with the engine's method.
namespace FileCipher {

// Encrypts the input (readable and seekable, read once from its start) into the output file
// with the given keys; an empty key is drawn at random, a key shorter than the format needs is
// refused. Returns the keys used and closes the output, or empty keys with the devices left
// open.
FileKeys encrypt(QIODevice *input, QFile *output, QByteArray aesKey, QByteArray iv,
                 QByteArray hmacKey);

// Decrypts a file of the symmetric format into the output (open for writing); true, with both
// devices closed, when the content decrypted and its HMAC matched. A key shorter than the
// format needs is refused.
bool decrypt(QIODevice *input, QIODevice *output, const QByteArray &aesKey, const QByteArray &iv,
             const QByteArray &hmacKey);

// The plaintext size that the first piece of a file of the symmetric format names, read from
// the input's current position; -1 when there is no whole piece or it does not decrypt to a
// size. Nothing else of the file is read or verified.
qint64 plainSize(QIODevice *input, const QByteArray &aesKey, const QByteArray &iv);

// Opens a sealed file with the private key; the input is always closed, the output on success.
bool openSealed(QIODevice *input, QIODevice *output, EVP_PKEY *privateKey);

} // namespace FileCipher

} // namespace vorlane
