#pragma once

#include <QByteArray>

namespace CryptoModule {

// HKDF-SHA256 (RFC 5869) of the secret, with an empty salt and the info text, into length
// bytes; empty when the secret is empty or the derivation fails. Separates keys that must never
// be used twice from the secret they come from (each info gives an unrelated key).
QByteArray hkdfSha256(const QByteArray &secret, const QByteArray &info, int length);

} // namespace CryptoModule
