#pragma once

#include <QString>

// The one stored form of the PIN of a chat, contact or group: PBKDF2-HMAC-SHA256 over the PIN's
// UTF-8 bytes with a random 16-byte salt of its own, written as
// "pbkdf2-sha256$<iterations>$<salt>$<digest>" (standard Base64). The iteration count is stored,
// so a later count still checks older values. A check runs on the GUI thread: the count keeps it
// near 20-40 ms on one core (bench/crypto/pin_hash_bench). Pure; any thread.
namespace PinHash {

inline constexpr int kIterations = 40000;

// The stored value for pin; empty for an empty pin (no PIN set) or when OpenSSL fails.
QString make(const QString &pin);
// True when stored holds a PIN and pin is that PIN; compared in constant time. A value in any
// other form checks false.
bool check(const QString &pin, const QString &stored);

} // namespace PinHash
