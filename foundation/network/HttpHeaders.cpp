#include "foundation/network/HttpHeaders.h"

namespace dwel::network {

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

QMap<QByteArray, QByteArray>::const_iterator findHeader(const QMap<QByteArray, QByteArray> &headers,
                                                        const QByteArray &name)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it;
    }
    return headers.cend();
}

} // namespace

bool isValidHeaderName(const QByteArray &name)
{
    if (name.isEmpty())
        return false;
    for (char c : name) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

bool isValidHeaderValue(const QByteArray &value)
{
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f)
            return false;
    }
    return true;
}

QByteArray headerValue(const QMap<QByteArray, QByteArray> &headers, const QByteArray &name)
{
    const auto it = findHeader(headers, name);
    return it == headers.cend() ? QByteArray() : it.value();
}

bool hasHeader(const QMap<QByteArray, QByteArray> &headers, const QByteArray &name)
{
    return findHeader(headers, name) != headers.cend();
}

} // namespace dwel::network
