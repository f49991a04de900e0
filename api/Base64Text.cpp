#include "api/Base64Text.h"

namespace vorlane::Base64Text {

QByteArray decodeAny(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    auto strict = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
    if (strict)
        return *strict;
    return QByteArray::fromBase64(bytes, QByteArray::Base64UrlEncoding);
}

QString urlSafe(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

} // namespace vorlane::Base64Text
