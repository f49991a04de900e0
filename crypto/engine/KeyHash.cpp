/*
 * Names public keys by the SHA-256 of their DER and rewrites received hashes to that one spelling,
 * so that equal digests are equal as text.
 */
#include "crypto/engine/KeyHash.h"

#include <QCryptographicHash>

namespace vorlane::KeyHash {

namespace {

constexpr int digestSize = 32;

} // namespace

QByteArray digest(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

QByteArray canonicalOf(const QByteArray &der)
{
    return digest(der).toBase64(QByteArray::Base64UrlEncoding);
}

QByteArray canonical(const QByteArray &hashText)
{
    QByteArray urlSafe = hashText;
    // The decoder takes one alphabet at a time, so "a+b/" first becomes "a-b_".
    urlSafe.replace('+', '-').replace('/', '_');
    const auto decoded = QByteArray::fromBase64Encoding(
        urlSafe, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != digestSize)
        return {};
    return decoded.decoded.toBase64(QByteArray::Base64UrlEncoding);
}

} // namespace vorlane::KeyHash
