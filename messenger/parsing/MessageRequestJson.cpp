#include "messenger/parsing/MessageRequestJson.h"

#include "crypto/packet/MessagePacket.h"
#include "messenger/parsing/MessageTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace vorlane::MessageRequestJson {

namespace {

Q_LOGGING_CATEGORY(lcMessageJson, "messagerequestjson")

QString decimal(qint64 value)
{
    return QString::number(value);
}

QJsonObject documentMeta(const Proto::Attachment &attachment)
{
    if (attachment.hasImage()) {
        const Proto::AttachmentImage &image = attachment.image();
        return {{QStringLiteral("width"), image.width()},
                {QStringLiteral("height"), image.height()},
                {QStringLiteral("preview"), 0}};
    }
    if (attachment.hasVideo()) {
        const Proto::AttachmentVideo &video = attachment.video();
        return {{QStringLiteral("width"), video.width()},
                {QStringLiteral("height"), video.height()},
                {QStringLiteral("isVideoMessage"), video.isVideoMessage()},
                {QStringLiteral("duration"), video.duration()},
                {QStringLiteral("preview"), 0}};
    }
    if (attachment.hasVoice())
        return {{QStringLiteral("duration"), attachment.voice().duration()},
                {QStringLiteral("voice"), true}};
    if (attachment.hasContact())
        return {{QStringLiteral("name"), attachment.contact().contactName()},
                {QStringLiteral("org"), QString()},
                {QStringLiteral("post"), QString()}};
    return {};
}

} // namespace

QJsonObject messageRequest(const Proto::Message &message)
{
    QJsonObject request {
        {QStringLiteral("requestType"), QStringLiteral("message")},
        {QStringLiteral("messageid"), decimal(message.messageId())},
        {QStringLiteral("body"), message.text()},
        {QStringLiteral("sendtime"), MessageTime::format(message.time())},
        {QStringLiteral("replymessageid"), decimal(message.replyMessageId())},
        {QStringLiteral("expirationInterval"), -1},
        {QStringLiteral("silent"), message.silent()},
    };
    if (message.systemType() != 0)
        request.insert(QStringLiteral("systemType"), message.systemType());
    if (message.forwardMessageId() != 0)
        request.insert(QStringLiteral("forwardEntity"), forwardEntity(message));
    return request;
}

QJsonObject forwardEntity(const Proto::Message &message)
{
    QJsonObject entity {{QStringLiteral("messageId"), decimal(message.forwardMessageId())},
                        {QStringLiteral("fingerprint"), message.forwardFingerprint()}};
    if (!message.forwardOriginalFingerprint().isEmpty()) {
        entity.insert(QStringLiteral("originalFingerprint"), message.forwardOriginalFingerprint());
        entity.insert(QStringLiteral("originalChatUdid"), message.forwardOriginalChatUuid());
        entity.insert(QStringLiteral("originalMessageId"),
                      decimal(message.forwardOriginalMessageId()));
        entity.insert(QStringLiteral("originalDate"),
                      MessageTime::format(message.forwardOriginalDate()));
    }
    return entity;
}

QJsonObject documentEntry(const Proto::Attachment &attachment)
{
    QJsonObject entry {{QStringLiteral("documentid"), decimal(attachment.attachmentId())},
                       {QStringLiteral("documentuuid"), attachment.uuid()},
                       {QStringLiteral("filename"), attachment.fileName()},
                       {QStringLiteral("filesize"), decimal(attachment.size())},
                       {QStringLiteral("aes_key"), attachment.aesKey()},
                       {QStringLiteral("iv"), attachment.iv()},
                       {QStringLiteral("hmac_key"), attachment.hmacKey()}};
    const QJsonObject meta = documentMeta(attachment);
    if (!meta.isEmpty())
        entry.insert(QStringLiteral("meta"), meta);
    return entry;
}

QJsonObject rootDocument(const QJsonObject &request, qint64 requestId)
{
    return {{QStringLiteral("request"), request}, {QStringLiteral("requestId"), requestId}};
}

QByteArray packMessage(const Proto::Message &message, const Proto::Attachment *attachment,
                       const QByteArray &preview, qint64 requestId)
{
    if (message.text().isEmpty() && !attachment && message.forwardMessageId() == 0) {
        qCWarning(lcMessageJson) << "packMessage"
                                 << "Nothing to send in message" << message.messageId();
        return {};
    }
    QJsonObject request = messageRequest(message);
    QList<QByteArray> chunks;
    if (attachment) {
        request.insert(QStringLiteral("documents"), QJsonArray {documentEntry(*attachment)});
        if (attachment->hasImage() || attachment->hasVideo())
            chunks.append(preview);
    }
    return MessagePacket(QJsonDocument(rootDocument(request, requestId)), chunks).pack();
}

} // namespace vorlane::MessageRequestJson
