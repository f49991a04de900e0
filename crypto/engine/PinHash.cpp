#include "crypto/engine/PinHash.h"

#include <QByteArray>
#include <QList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kSaltSize = 16;
constexpr int kDigestSize = 32;
// Beyond this a stored value would stall the GUI thread for seconds.
constexpr int kMaxIterations = 10000000;
const QByteArray kScheme = QByteArrayLiteral("pbkdf2-sha256");

QByteArray derive(const QString &pin, const QByteArray &salt, int iterations)
{
    const QByteArray secret = pin.toUtf8();
    QByteArray digest(kDigestSize, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), kDigestSize,
                                     reinterpret_cast<unsigned char *>(digest.data()));
    return ok == 1 ? digest : QByteArray();
}

} // namespace

namespace PinHash {

QString make(const QString &pin)
{
    if (pin.isEmpty())
        return {};
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltSize) != 1)
        return {};
    const QByteArray digest = derive(pin, salt, kIterations);
    if (digest.isEmpty())
        return {};
    return QString::fromLatin1(kScheme + '$' + QByteArray::number(kIterations) + '$'
                               + salt.toBase64() + '$' + digest.toBase64());
}

bool check(const QString &pin, const QString &stored)
{
    const QList<QByteArray> parts = stored.toLatin1().split('$');
    if (pin.isEmpty() || parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool isNumber = false;
    const int iterations = parts.at(1).toInt(&isNumber);
    const auto strict = QByteArray::AbortOnBase64DecodingErrors;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2), strict);
    const auto expected = QByteArray::fromBase64Encoding(parts.at(3), strict);
    if (!isNumber || iterations < 1 || iterations > kMaxIterations || !salt
        || salt.decoded.isEmpty() || !expected || expected.decoded.size() != kDigestSize)
        return false;
    const QByteArray digest = derive(pin, salt.decoded, iterations);
    return digest.size() == kDigestSize
        && CRYPTO_memcmp(digest.constData(), expected.decoded.constData(), kDigestSize) == 0;
}

} // namespace PinHash
