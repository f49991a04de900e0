#pragma once

#include <QByteArray>
#include <QString>

// The one stored form of a user secret that guards something locally: the PIN of a chat,
// contact or group, and the hiding password. PBKDF2-HMAC-SHA256 over the secret's UTF-8 bytes
// with a random 16-byte salt of its own, written as "pbkdf2-sha256$<iterations>$<salt>$<digest>"
// (standard Base64), so it is never four decimal digits. The iteration count is stored, so a
// value made with another count still checks. A PIN check runs on the GUI thread: kIterations
// keeps it near 20-40 ms on one core, kHidePasswordIterations near 2-4 ms, since the hiding
// password is checked at every keystroke of a search field (bench/crypto/pin_hash_bench). Pure;
// any thread.
namespace PinHash {

inline constexpr int kIterations = 40000;
inline constexpr int kHidePasswordIterations = 4000;

// How a value that earlier data kept in the clear looks: a PIN as exactly four decimal digits,
// the hiding password as any text that is not in the stored form.
enum class ClearForm { FourDigits, AnyText };

enum class Verdict { Wrong, Right, RightInClear };

// The stored value for secret; empty for an empty secret (none set) or when OpenSSL fails.
QString make(const QString &secret, int iterations = kIterations);
// A new random salt for makeWithSalt(); empty when OpenSSL fails. Takes OpenSSL's locks.
QByteArray newSalt();
// make() with a salt from newSalt(); empty for an empty secret or a salt of another size. Only
// computes, so it takes no lock: fit for threads of a lower priority.
QString makeWithSalt(const QString &secret, const QByteArray &salt, int iterations = kIterations);
// True when stored holds a secret in the stored form and secret is that secret; compared in
// constant time. A value in any other form checks false.
bool check(const QString &secret, const QString &stored);
// check(), and for a value in the clear form an exact comparison in constant time:
// RightInClear tells the caller to store make(secret) in its place. Wrong for an empty secret or
// an empty stored value.
Verdict verify(const QString &secret, const QString &stored, ClearForm clearForm);
// Whether stored is in the stored form (a value in the clear is not).
bool isHashed(const QString &stored);

} // namespace PinHash
