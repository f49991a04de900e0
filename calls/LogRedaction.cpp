/*
 * Makes log forms of call data in two ways. JSON objects are copied member by member: redacted(),
 * redactedValue() and redactedArray() call one another down the nesting, and a member's name
 * decides what happens to a plain value. Lines of free text have no such structure, so regular
 * expressions mask the passwords there.
 */
#include "calls/LogRedaction.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <QJsonArray>

namespace vorlane::calls::LogRedaction {

namespace {

const QString kMask = QStringLiteral("***");

QJsonValue redactedValue(const QString &key, const QJsonValue &value);

QJsonArray redactedArray(const QJsonArray &array)
{
    QJsonArray result;
    // Elements have no name of their own, so an empty key goes down; objects among them are still
    // redacted by their members' names.
    for (const QJsonValue &element : array)
        result.append(redactedValue(QString(), element));
    return result;
}

QJsonValue redactedValue(const QString &key, const QJsonValue &value)
{
    if (value.isObject())
        return redacted(value.toObject());
    if (value.isArray())
        return redactedArray(value.toArray());
    // The mask is text whatever the value's type was, so a numeric pin also reads "***".
    if (key == QLatin1String("apisecret") || key == QLatin1String("pin")
        || key == QLatin1String("secret"))
        return kMask;
    if (value.isString() && (key == QLatin1String("sdp") || key == QLatin1String("candidate")))
        return summary(key, value.toString());
    return value;
}

} // namespace

QString summary(const QString &kind, const QString &text)
{
    // Counts UTF-8 bytes, not characters: "é" counts as 2.
    return QStringLiteral("%1, %2 bytes").arg(kind).arg(text.toUtf8().size());
}

QJsonObject redacted(const QJsonObject &object)
{
    QJsonObject result;
    for (auto it = object.begin(); it != object.end(); ++it)
        result.insert(it.key(), redactedValue(it.key(), it.value()));
    return result;
}

QString redactedPageLine(const QString &line)
{
    // "a=ice-pwd:..." of an SDP text, and the credential and password fields of an ICE server
    // in JSON or in a script's own object print ("credential: x", "password=x").
    static const QRegularExpression kIcePassword(QStringLiteral("(ice-pwd:)[^\\s\"\\\\]+"));
    // The first group keeps the name, the separator and an opening quote: "password": "abc"
    // becomes "password": "***".
    static const QRegularExpression kCredential(
        QStringLiteral("(\"?(?:credential|password)\"?\\s*[:=]\\s*\"?)[^\\s\",}]+"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = line;
    result.replace(kIcePassword, QStringLiteral("\\1***"));
    result.replace(kCredential, QStringLiteral("\\1***"));
    return result;
}

QString tag(const QString &sessionId)
{
    // An absent id gets its own mark; the hash of an empty text would look like a real session.
    if (sessionId.isEmpty())
        return QStringLiteral("-");
    return QString::fromLatin1(
        QCryptographicHash::hash(sessionId.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

} // namespace vorlane::calls::LogRedaction
