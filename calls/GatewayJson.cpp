#include "calls/GatewayJson.h"

#include <QJsonDocument>
#include <QRandomGenerator>

namespace vorlane::calls::GatewayJson {

QString render(const QJsonObject &json, const Numbers &numbers)
{
    QString text = QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
    // The gateway reads a line feed after the object as a second, empty request.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    for (const auto &[placeholder, number] : numbers)
        text.replace(QLatin1Char('"') + placeholder + QLatin1Char('"'), QString::number(number));
    return text;
}

qint64 scanNumber(const QString &text, const QString &key)
{
    const QString marker = QLatin1Char('"') + key + QStringLiteral("\":");
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return 0;
    const qsizetype start = at + marker.size();
    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    QString value = text.mid(start, end < 0 ? -1 : end - start).trimmed();
    if (value.endsWith(QLatin1Char(',')))
        value.chop(1);
    bool ok = false;
    const qint64 number = value.trimmed().toLongLong(&ok, 10);
    return ok ? number : 0;
}

qint64 integerMember(const QJsonObject &object, const QString &key)
{
    // Through the text, so that the digits are read as they were written.
    const QJsonObject member {{key, object.value(key)}};
    return scanNumber(QString::fromUtf8(QJsonDocument(member).toJson(QJsonDocument::Indented)),
                      key);
}

QString transactionId(QRandomGenerator &generator)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kLength = 12;
    constexpr int kAlphabetSize = sizeof alphabet - 1;
    QString id;
    id.reserve(kLength);
    for (int i = 0; i < kLength; ++i)
        id.append(QLatin1Char(alphabet[generator.bounded(256) % kAlphabetSize]));
    return id;
}

} // namespace vorlane::calls::GatewayJson
