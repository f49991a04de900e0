/*
 * Brings Base64 text of either alphabet to bytes or to one spelling, so that differently written
 * values can be compared.
 */
#include "messenger/parsing/Base64Utils.h"

#include "api/Base64Text.h"
#include "crypto/engine/KeyHash.h"

namespace Utils {

QByteArray decodeBase64(const QString &text)
{
    return vorlane::Base64Text::decodeAny(text);
}

QByteArray decodeBase64(const QByteArray &text)
{
    return decodeBase64(QString::fromUtf8(text));
}

QByteArray normalizeBase64Url(const QByteArray &text)
{
    return decodeBase64(text).toBase64(QByteArray::Base64UrlEncoding);
}

QByteArray normalizeBase64(const QByteArray &text)
{
    return decodeBase64(text).toBase64();
}

bool isSameBase64(const QString &a, const QString &b)
{
    const QByteArray first = decodeBase64(a);
    // Checking one side is enough, since non-empty bytes never equal empty ones. "+/8=" and "-_8="
    // both decode to FB FF and match.
    return !first.isEmpty() && first == decodeBase64(b);
}

QString normalizePkHash(const QString &text)
{
    return normalizePkHash(text.toUtf8());
}

QString normalizePkHash(const QByteArray &text)
{
    return QString::fromLatin1(vorlane::KeyHash::canonical(text));
}

} // namespace Utils
