#include "messenger/parsing/MessageRequest.h"

#include "messenger/parsing/MessageTime.h"

namespace vorlane {

qint64 readJsonInt64(const QVariant &value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? number : 0;
}

namespace {

MessageRequest::Forward readForward(const QVariantMap &entity)
{
    MessageRequest::Forward forward;
    forward.messageId = readJsonInt64(entity.value(QStringLiteral("messageId")));
    forward.fingerprint = entity.value(QStringLiteral("fingerprint")).toString();
    forward.originalFingerprint = entity.value(QStringLiteral("originalFingerprint")).toString();
    forward.originalChatUuid = entity.value(QStringLiteral("originalChatUdid")).toString();
    forward.originalMessageId = readJsonInt64(entity.value(QStringLiteral("originalMessageId")));
    forward.originalDate
        = MessageTime::parse(entity.value(QStringLiteral("originalDate")).toString()).value_or(0);
    return forward;
}

} // namespace

MessageRequest MessageRequest::read(const QVariantMap &request)
{
    MessageRequest read;
    read.messageId = readJsonInt64(request.value(QStringLiteral("messageid")));
    read.replyMessageId = readJsonInt64(request.value(QStringLiteral("replymessageid")));
    read.body = request.value(QStringLiteral("body")).toString();
    read.sendTime = MessageTime::parse(request.value(QStringLiteral("sendtime")).toString());
    const auto expiration = request.constFind(QStringLiteral("expirationInterval"));
    if (expiration != request.constEnd())
        read.expirationInterval = int(readJsonInt64(*expiration));
    read.systemType = int(readJsonInt64(request.value(QStringLiteral("systemType"))));
    read.silent = request.value(QStringLiteral("silent")).toBool();
    read.missedCallSessionId = request.value(QStringLiteral("missedCallSessionId")).toString();
    const auto forward = request.constFind(QStringLiteral("forwardEntity"));
    if (forward != request.constEnd())
        read.forward = readForward(forward->toMap());
    const auto documents = request.constFind(QStringLiteral("documents"));
    if (documents != request.constEnd()) {
        // Only a list is one: QVariant would turn a text into a list of itself.
        read.documents
            = documents->typeId() == QMetaType::QVariantList ? documents->toList() : QVariantList();
    }
    return read;
}

} // namespace vorlane
