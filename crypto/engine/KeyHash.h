#pragma once

#include <QByteArray>

// Key hashes: Base64 of the SHA-256 digest of a public key's SubjectPublicKeyInfo DER. Every
// hash stored or used as a key (the account's own, the public key store and its file names)
// has the canonical form, URL-safe with "=" padding, so that a hash received in either
// alphabet names the same key.
namespace vorlane::KeyHash {

QByteArray digest(const QByteArray &data);
// "-" and "_" alphabet, "=" kept: 44 characters.
QByteArray canonicalOf(const QByteArray &der);
// The canonical form of a hash written in either alphabet (with or without padding); empty
// when the text is not the Base64 of a 32-byte digest, so that it never equals a key's hash.
QByteArray canonical(const QByteArray &hashText);

} // namespace vorlane::KeyHash
