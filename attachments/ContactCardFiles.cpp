#include "attachments/ContactCardFiles.h"

#include "messenger/parsing/Base64Utils.h"
#include "proto/contact.qpb.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonDocument>
#include <QVariant>

namespace vorlane::ContactCardFiles {

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "PNG").write(image);
    return bytes;
}

QJsonObject cardObjectOf(const QByteArray &card)
{
    return QJsonDocument::fromJson(card).object();
}

double singlePrecision(const QJsonValue &value)
{
    return double(value.toVariant().toFloat());
}

} // namespace

QByteArray write(const Proto::Contact &contact, const QImage &avatar)
{
    const QJsonObject p2p {
        {QStringLiteral("public_hash"),
         QString::fromLatin1(Utils::decodeBase64(contact.pkHash()).toBase64())},
        {QStringLiteral("user_signature"), QString()},
        {QStringLiteral("transport_signature"), QString()},
    };
    const QJsonObject card {
        {QStringLiteral("avatar"), QString::fromLatin1(pngOf(avatar).toBase64())},
        {QStringLiteral("avatarColor"), QString()},
        {QStringLiteral("hashes"), QJsonObject {{QStringLiteral("software_p2p"), p2p}}},
        {QStringLiteral("name"), contact.name()},
        {QStringLiteral("org"), contact.organization()},
        {QStringLiteral("post"), contact.position()},
    };
    return QJsonDocument(card).toJson(QJsonDocument::Indented);
}

QString keyHashOf(const QByteArray &card)
{
    const QString hash = cardObjectOf(card)
                             .value(QStringLiteral("hashes"))
                             .toObject()
                             .value(QStringLiteral("software_p2p"))
                             .toObject()
                             .value(QStringLiteral("public_hash"))
                             .toString();
    return QString::fromLatin1(Utils::normalizeBase64Url(hash.toUtf8()));
}

Location locationOf(const QByteArray &file)
{
    const QJsonObject location = cardObjectOf(file);
    return {singlePrecision(location.value(QStringLiteral("latitude"))),
            singlePrecision(location.value(QStringLiteral("longitude")))};
}

} // namespace vorlane::ContactCardFiles
