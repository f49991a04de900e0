/*
 * Derives a digest from a secret and a salt, writes it with its parameters as one text, and checks
 * a typed secret by deriving again from the parameters in that text. make() joins newSalt() and
 * makeWithSalt(); verify() sends hashed values to check() and compares clear ones directly. Both
 * the writing and the reading side bound the iteration count before derive() runs.
 */
#include "crypto/engine/PinHash.h"

#include <QByteArray>
#include <QList>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <nettle/pbkdf2.h>

#include <algorithm>

namespace {

constexpr int kSaltSize = 16;
constexpr int kDigestSize = 32;
// Beyond this a stored value would stall the GUI thread for seconds.
constexpr int kMaxIterations = 10000000;
const QByteArray kScheme = QByteArrayLiteral("pbkdf2-sha256");

bool isFourDigits(const QString &text)
{
    return text.size() == 4
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// PBKDF2-HMAC-SHA256 (RFC 8018) of the secret's UTF-8 bytes.
QByteArray derive(const QString &text, const QByteArray &salt, int iterations)
{
    QByteArray secret = text.toUtf8();
    QByteArray digest(kDigestSize, Qt::Uninitialized);
    pbkdf2_hmac_sha256(size_t(secret.size()), reinterpret_cast<const uint8_t *>(secret.constData()),
                       unsigned(iterations), size_t(salt.size()),
                       reinterpret_cast<const uint8_t *>(salt.constData()), kDigestSize,
                       reinterpret_cast<uint8_t *>(digest.data()));
    // Wipes the UTF-8 copy made above; the caller's QString is not touched.
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    return digest;
}

} // namespace

namespace PinHash {

QString make(const QString &secret, int iterations)
{
    // When newSalt() fails, its empty result is refused by the size check in makeWithSalt(), so
    // the value comes out empty.
    return secret.isEmpty() ? QString() : makeWithSalt(secret, newSalt(), iterations);
}

QByteArray newSalt()
{
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltSize) != 1)
        return {};
    return salt;
}

QString makeWithSalt(const QString &secret, const QByteArray &salt, int iterations)
{
    if (secret.isEmpty() || salt.size() != kSaltSize || iterations < 1
        || iterations > kMaxIterations)
        return {};
    const QByteArray digest = derive(secret, salt, iterations);
    if (digest.isEmpty())
        return {};
    return QString::fromLatin1(kScheme + '$' + QByteArray::number(iterations) + '$'
                               + salt.toBase64() + '$' + digest.toBase64());
}

bool check(const QString &secret, const QString &stored)
{
    // Neither Base64 nor a decimal number contains "$", so a well-formed value splits into exactly
    // four parts.
    const QList<QByteArray> parts = stored.toLatin1().split('$');
    if (secret.isEmpty() || parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool isNumber = false;
    const int iterations = parts.at(1).toInt(&isNumber);
    const auto strict = QByteArray::AbortOnBase64DecodingErrors;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2), strict);
    const auto expected = QByteArray::fromBase64Encoding(parts.at(3), strict);
    // The count comes from stored text and sets the cost of derive(), so it is checked first: "0",
    // "abc" and "20000000" all fail here.
    if (!isNumber || iterations < 1 || iterations > kMaxIterations || !salt
        || salt.decoded.isEmpty() || !expected || expected.decoded.size() != kDigestSize)
        return false;
    const QByteArray digest = derive(secret, salt.decoded, iterations);
    return digest.size() == kDigestSize
        && CRYPTO_memcmp(digest.constData(), expected.decoded.constData(), kDigestSize) == 0;
}

bool isHashed(const QString &stored)
{
    return stored.startsWith(QString::fromLatin1(kScheme) + u'$');
}

Verdict verify(const QString &secret, const QString &stored, ClearForm clearForm)
{
    if (secret.isEmpty() || stored.isEmpty())
        return Verdict::Wrong;
    // A hashed value never reaches the clear comparison below, so typing the stored text itself is
    // Wrong.
    if (isHashed(stored))
        return check(secret, stored) ? Verdict::Right : Verdict::Wrong;
    // Tests the stored value, not the typed one: a stored "12a4" is Wrong even when typed exactly.
    if (clearForm == ClearForm::FourDigits && !isFourDigits(stored))
        return Verdict::Wrong;
    const QByteArray typed = secret.toUtf8();
    const QByteArray kept = stored.toUtf8();
    // The sizes must match first, because CRYPTO_memcmp reads the same number of bytes from both.
    return typed.size() == kept.size()
            && CRYPTO_memcmp(typed.constData(), kept.constData(), size_t(kept.size())) == 0
        ? Verdict::RightInClear
        : Verdict::Wrong;
}

} // namespace PinHash
