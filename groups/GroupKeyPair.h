#pragma once

#include <QByteArray>
#include <QString>

namespace vorlane::GroupKeyPair {

// True when privateKeyDer is an RSA private key whose public half is the key publicKeyText
// names (Base64 of its DER in either alphabet). A group whose stored keys do not belong
// together could neither read its messages nor seal for its members.
bool matches(const QByteArray &publicKeyText, const QByteArray &privateKeyDer);

// The public key to store beside privateKeyDer: publicKeyText (as URL-safe Base64) when it
// matches, the private key's own public half (URL-safe Base64 DER) when publicKeyText is empty,
// and an empty text when the two do not belong together.
QString acceptedPublicKey(const QByteArray &publicKeyText, const QByteArray &privateKeyDer);

} // namespace vorlane::GroupKeyPair
