#pragma once

#include <QtGlobal>

// Length-prefixed records, the framing of the session handshake's packets: an 8-byte
// little-endian length N followed by N bytes.
namespace CryptoModule {

constexpr quint64 recordHeaderSize = 8;

// Writes one record at *cursor (the caller provides 8 + length bytes of room) and moves the
// cursor past it.
void packData(unsigned char **cursor, quint64 length, const unsigned char *source);

// The length of the record at start, with *data set to its first byte. Checks no bounds: use
// it on a buffer that isResponseValid accepted.
quint64 unpackData(const unsigned char *start, const unsigned char **data);

// True when the buffer is exactly a sequence of one or more whole records.
bool isResponseValid(const unsigned char *buffer, quint64 length);

} // namespace CryptoModule
