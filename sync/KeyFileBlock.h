#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace vorlane {

// The key files of a main device's snapshot ("main.cr", "up2p.cr") hold data blocks one after
// another: [16: the 8-byte little-endian body length L][16 * (L / 16 + 1): the body][48: the
// HMAC-SHA256 of the body, keyed with the first 16 bytes of the HMAC key], each part a separate
// AES-256-CBC run under the fixed IV. Secrets never reach the log.
namespace KeyFileBlock {

// PBKDF2-HMAC-SHA256 over the password's UTF-8 bytes, empty salt, 4000 rounds, 32 bytes.
QByteArray passwordKey(const QString &password);

// The certificate block's key (32 ASCII digits, a build setting shared with the main device).
QByteArray certificateKey();

} // namespace KeyFileBlock

// AES-256-CBC decryption with padding check of length bytes into out (room for length + 16
// bytes); the plaintext length, or -1.
int cbc_decrypt(const unsigned char *data, int length, const unsigned char *key,
                const unsigned char *iv, unsigned char *out);
// HMAC-SHA256 of length bytes keyed with the key's first 16 bytes into the 32-byte out; 0 or -1.
int hmac_data(const unsigned char *data, int length, const unsigned char *key, unsigned char *out);
// Why data_decrypt returned what it did. A file too short for its block (fewer bytes than a
// part needs, or a body length the rest of the file cannot hold) is told apart from a block that
// does not open, which a wrong key and damaged content both give.
enum class BlockOutcome { Read, ShortFile, Refused };

// Reads and checks one data block from the device's position; the body, or empty on any
// failure (logged). A body length the rest of the device cannot hold is refused before anything
// is allocated for it. The device is left after the block.
QByteArray data_decrypt(QIODevice *device, const QByteArray &aesKey, const QByteArray &hmacKey,
                        BlockOutcome *outcome = nullptr);

} // namespace vorlane
