#include "messenger/parsing/MessageRequest.h"

#include "messenger/parsing/MessageTime.h"

#include <limits>

namespace vorlane {

qint64 readJsonInt64(const QVariant &value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? number : 0;
}

namespace {

// Seconds from a JSON number or a decimal string; -1 (never) for anything else, a negative
// number, or one too large for a time in milliseconds.
qint64 readExpirationInterval(const QVariant &value)
{
    constexpr qint64 kNever = -1;
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max() / 1000;
    bool ok = false;
    qint64 seconds = kNever;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        seconds = value.toLongLong(&ok);
        break;
    case QMetaType::ULongLong:
        ok = value.toULongLong() <= quint64(kLargest);
        seconds = ok ? qint64(value.toULongLong()) : kNever;
        break;
    case QMetaType::Double: {
        const double number = value.toDouble();
        ok = number >= 0 && number <= double(kLargest);
        seconds = ok ? qint64(number) : kNever;
        break;
    }
    case QMetaType::QString:
        seconds = value.toString().toLongLong(&ok, 10);
        break;
    default:
        break;
    }
    return ok && seconds >= 0 && seconds <= kLargest ? seconds : kNever;
}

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
    read.expirationInterval
        = readExpirationInterval(request.value(QStringLiteral("expirationInterval")));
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
