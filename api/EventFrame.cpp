#include "api/EventFrame.h"

#include <QStringList>

namespace vorlane {

namespace {

const QString kIdPrefix = QStringLiteral("id: ");
const QString kContentTypePrefix = QStringLiteral("content-type: ");

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

EventFrame EventFrame::parse(const QString &text)
{
    EventFrame frame;
    const QStringList pieces = text.split(QLatin1Char('\n'));
    // Headers end at the first empty line: line feeds inside a body never make headers.
    qsizetype headerEnd = pieces.indexOf(QString());
    if (headerEnd < 0 || headerEnd == pieces.size() - 1) {
        headerEnd = pieces.size() - 1;
        frame.body = pieces.last();
    } else {
        frame.body = pieces.mid(headerEnd + 1).join(QLatin1Char('\n'));
    }
    for (qsizetype i = 0; i < headerEnd; ++i) {
        const QString &line = pieces.at(i);
        if (line.startsWith(kIdPrefix))
            frame.id = line.mid(kIdPrefix.size());
        else if (line.startsWith(kContentTypePrefix))
            frame.contentType = line.mid(kContentTypePrefix.size());
    }
    return frame;
}

QByteArray EventFrame::decodedBody() const
{
    // Not QByteArray::fromPercentEncoding: it also turns a percent sign before two
    // non-hexadecimal characters into a byte.
    const QByteArray text = body.toUtf8();
    QByteArray decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int high = i + 2 < text.size() && text.at(i) == '%' ? hexValue(text.at(i + 1)) : -1;
        const int low = high >= 0 ? hexValue(text.at(i + 2)) : -1;
        if (low >= 0) {
            decoded.append(char(high * 16 + low));
            i += 2;
        } else {
            decoded.append(text.at(i));
        }
    }
    return decoded;
}

} // namespace vorlane
