#pragma once

#include "crypto/module/AesCbc.h"

#include <QtGlobal>

namespace vorlane {

// The data block: a byte string with its length and MAC, each of three pieces a separate
// AES-256-CBC run from the same key and IV:
//   [16: the 8-byte little-endian length L][P = paddedSize(L): the plaintext][48: its HMAC]
// The HMAC (HMAC-SHA256 of the plaintext, keyed with the first 16 bytes of the HMAC key) is
// MAC-then-encrypt by design of the wire format; it is compared in constant time.
namespace DataBlock {

// The IV every party uses for data blocks.
extern const unsigned char fixedIv[aesIvSize];

// The plaintext length inside the first piece: 8 bytes, least significant first.
constexpr int lengthFieldSize = 8;
void writeLengthField(quint64 length, unsigned char *field);
quint64 readLengthField(const unsigned char *field);

constexpr quint64 lengthPieceSize = 16;
constexpr quint64 macPieceSize = 48;
// Longest plaintext accepted, far beyond any real payload; keeps every size sum from overflowing.
constexpr quint64 maxPlainLength = quint64(1) << 60;

constexpr quint64 blockSize(quint64 plainLength)
{
    return lengthPieceSize + paddedSize(plainLength) + macPieceSize;
}

// Why a block was not read, in the order of the checks.
enum class Failure {
    None,
    TooShort, // 16 bytes or fewer
    LengthPiece, // the first piece did not decrypt to 8 bytes
    BlockSize, // the block is not blockSize(L) long for the L it names
    Body, // the body did not decrypt to L bytes
    MacPiece, // the last piece did not decrypt to 32 bytes
    MacComputation,
    MacMismatch,
    Allocation,
};

struct Reading
{
    qint64 length = -1; // L on success
    Failure failure = Failure::None;
    CbcRun cipher; // the failed decryption, for LengthPiece, Body and MacPiece
};

// Writes the block of the plaintext into out, which needs blockSize(length) bytes. Key 32
// bytes, IV 16, HMAC key at least 16. Returns the block's length, or -1.
qint64 write(const unsigned char *plain, quint64 length, const unsigned char *key,
             const unsigned char *iv, const unsigned char *hmacKey, unsigned char *out);

// Reads a block. On success *plain is a malloc'd buffer of paddedSize(L) bytes holding the L
// plaintext bytes; on failure *plain is null and no plaintext was handed out. The block's size
// is checked against its length field before anything is allocated for the body.
Reading read(const unsigned char *block, quint64 length, const unsigned char *key,
             const unsigned char *iv, const unsigned char *hmacKey, unsigned char **plain);

} // namespace DataBlock

} // namespace vorlane

namespace CryptoModule {

// The data block under the fixed IV (the iv argument is not used; it is kept for the callers'
// form). symmetricEncrypt allocates length + 136 bytes into *out and returns the block's length;
// symmetricDecrypt allocates paddedSize(L) bytes into *out and returns L. Both return -1 with
// *out null on failure.
qint64 symmetricEncrypt(const unsigned char *plain, quint64 length, const unsigned char *aesKey,
                        const unsigned char *iv, const unsigned char *hmacKey, unsigned char **out);
qint64 symmetricDecrypt(const unsigned char *block, quint64 length, const unsigned char *aesKey,
                        const unsigned char *iv, const unsigned char *hmacKey, unsigned char **out);

} // namespace CryptoModule
