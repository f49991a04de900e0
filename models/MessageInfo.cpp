/*
 * Mirrors one stored message as properties. Setting an id runs update, which loads the record and
 * ends in updateWithMessagePtr when it is found or in reset when it is not; both pass through
 * applyFields, so each property is either taken from the record or cleared. m_key keeps the number
 * that was asked for, while m_localId holds the local id of the record found. The persistor's
 * signals then keep the object current by that local id.
 */
#include "models/MessageInfo.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "models/ModelValues.h"

#include "proto/message.qpb.h"

#include <QRegularExpression>

using dwel::persistor::QProtobufPersistObject;

namespace {

QDateTime messageTime(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

QString kindLabel(const QString &type, bool incoming)
{
    // The table holds label keys, not display text. A type missing from it gives an empty string.
    static const QHash<QString, QString> labels {
        {QStringLiteral("image"), QStringLiteral("ReplyView.Photo")},
        {QStringLiteral("document"), QStringLiteral("ReplyView.Document")},
        {QStringLiteral("video"), QStringLiteral("ReplyView.Video")},
        {QStringLiteral("contact"), QStringLiteral("ReplyView.Contact")},
        {QStringLiteral("audio"), QStringLiteral("ReplyView.Audio")},
        {QStringLiteral("location"), QStringLiteral("ReplyView.Location")},
        {QStringLiteral("voice"), QStringLiteral("ReplyView.VoiceMessage")},
        {QStringLiteral("call"), QStringLiteral("ReplyView.Call")},
        {QStringLiteral("conference"), QStringLiteral("CallType.ConferenceEnded")},
        {QStringLiteral("unknown"), QStringLiteral("ReplyView.Unsupported")},
    };
    // Kept out of the table because its label depends on who took the screenshot.
    if (type == u"screenshot")
        return incoming ? QStringLiteral("Message.madeScreenshot")
                        : QStringLiteral("ChatViewController.ScreenshotMessage");
    return labels.value(type);
}

} // namespace

MessageInfo::MessageInfo(QObject *parent) : InfoObject(parent) { }

void MessageInfo::environmentSet()
{
    if (!db())
        return;
    follow(
        db()->messages(), [this](const ObjectPtrVector &records) { onMessagesInserted(records); },
        [this](const ObjectPtrVector &records) { onMessagesUpdated(records); },
        [this](const ObjectIdVector &ids) { onMessagesRemoved(ids); });
    // Looks up an id that was set before the environment was known.
    update();
}

bool MessageInfo::isActive() const
{
    return !m_messageId.isEmpty() && m_messageId != u"0";
}

void MessageInfo::setMessageId(const QString &messageId)
{
    if (messageId == m_messageId)
        return;
    m_messageId = messageId;
    // Text that is no number gives 0, which update treats as naming nothing.
    m_key = messageId.toLongLong();
    emit messageIdChanged();
    update();
}

void MessageInfo::update()
{
    if (!isActive()) {
        reset();
        return;
    }
    // The id is kept here, unlike after a failed lookup, so that environmentSet can look it up
    // later.
    if (!db())
        return;
    // A key that is no number names nothing (unsent messages have the server id 0).
    if (m_key == 0) {
        reset();
        return;
    }
    QSharedPointer<Proto::Message> message;
    if (m_quotingReply) {
        message = QuotedMessage::find(db(), ModelValues::ownKeyHashes(environment()), m_key,
                                      *m_quotingReply);
    } else {
        // The key is tried as a local id first and as a server id only when no such row exists. If
        // 900 is the local id of one message and the server id of another, the first is shown.
        message = QProtobufPersistObject::cast<Proto::Message>(db()->messages()->loadById(m_key));
        if (!message)
            message = first<Proto::Message>(
                db()->messages()->load(ModelValues::equal("remoteMessageId", m_key), {}, 1));
    }
    if (message)
        updateWithMessagePtr(message);
    else
        reset();
}

void MessageInfo::setQuotingReply(const QuotedMessage::Reply &reply)
{
    // Best given before the id: a plain lookup that has already failed cleared the id, and update
    // would then only reset again.
    m_quotingReply = reply;
    update();
}

bool MessageInfo::isOwnMessage(const Proto::Message &message) const
{
    // Once a record is held, only its local id counts. If key 900 found row 12 by its server id, a
    // change to the row with local id 900 must not replace it.
    if (m_localId != 0)
        return message.messageId() == m_localId;
    if (m_quotingReply)
        return QuotedMessage::mayBe(message, ModelValues::ownKeyHashes(environment()), m_key,
                                    *m_quotingReply);
    return message.messageId() == m_key || message.remoteMessageId() == m_key;
}

void MessageInfo::onMessagesInserted(const ObjectPtrVector &records)
{
    if (!isActive())
        return;
    const auto message = firstMatch<Proto::Message>(
        records, [this](const Proto::Message &m) { return isOwnMessage(m); });
    if (message)
        updateWithMessagePtr(message);
}

void MessageInfo::onMessagesUpdated(const ObjectPtrVector &records)
{
    // Without a held record there is nothing to refresh.
    if (!isActive() || m_localId == 0)
        return;
    const auto message = firstMatch<Proto::Message>(
        records, [this](const Proto::Message &m) { return isOwnMessage(m); });
    if (message)
        updateWithMessagePtr(message);
}

void MessageInfo::onMessagesRemoved(const ObjectIdVector &ids)
{
    // Removed ids are local ids, so they are compared with m_localId and not with m_key, which may
    // be a server id.
    if (isActive() && m_localId != 0 && holdsId(ids, m_localId))
        reset();
}

void MessageInfo::updateWithMessagePtr(const QSharedPointer<Proto::Message> &message)
{
    if (!message)
        return;
    // From here messageId reads as the local id, even when the object was found by server id;
    // m_key stays as it was given.
    m_messageId = ModelValues::idText(message->messageId());
    m_localId = message->messageId();
    applyFields(message.data());
    // Comes after the fields, so that a listener to validChanged already sees the new values.
    setValid(true);
}

void MessageInfo::reset()
{
    // Clearing the id makes the object inactive: later inserts, updates and removals are ignored
    // until a new id is set.
    m_messageId.clear();
    m_localId = 0;
    applyFields(nullptr);
    setValid(false);
}

void MessageInfo::applyFields(const Proto::Message *m)
{
    // Takes a getter of the message and returns its id as text, or an empty string when there is
    // no message.
    const auto idText = [m](qint64 (Proto::Message::*field)() const) {
        return m ? ModelValues::idText((m->*field)()) : QString();
    };
    setRemoteMessageId(idText(&Proto::Message::remoteMessageId));
    setReplyMessageId(idText(&Proto::Message::replyMessageId));
    setSenderPkHash(m ? m->senderPkHash() : QString());
    setReceiverPkHash(m ? m->receiverPkHash() : QString());
    setGroupUuid(m ? m->groupUuid() : QString());
    setTime(m ? messageTime(m->time()) : QDateTime());
    setEditTime(m ? messageTime(m->editTime()) : QDateTime());
    // Without a message the status falls back to MessageStatusPersisted, so validity must be read
    // from valid and not from the status.
    setStatus(m ? vorlane::MessageManager::stringToStatus(m->status())
                : Status::MessageStatusPersisted);
    setText(m ? m->text() : QString());
    setIncoming(m && m->incoming());
    setExpiration(m ? messageTime(m->expiration()) : QDateTime());
    setMessageType(m ? m->messageType() : QString());
    setAttachmentId(idText(&Proto::Message::attachmentId));
    setSystemType(m ? m->systemType() : 0);
    setSilent(m && m->silent());
    setForwardMessageId(idText(&Proto::Message::forwardMessageId));
    // Both strings are computed from type, text and direction, so they are announced after all the
    // setters have run, and on every pass, even if the result is the same.
    emit shortMessageStringChanged();
    emit messagePreviewChanged();
}

QString MessageInfo::shortMessageString() const
{
    return m_messageType == u"text" ? m_text : kindLabel(m_messageType, m_incoming);
}

QString MessageInfo::messagePreview() const
{
    static const QRegularExpression whiteSpace(QStringLiteral("[\\s]+"));
    if (m_messageType != u"text")
        return shortMessageString();
    // Works on a copy, as replace changes the string in place. Each run of white space, line
    // breaks included, becomes one space: "a", two line breaks and "b" give "a b".
    return QString(m_text).replace(whiteSpace, QStringLiteral(" "));
}

void MessageInfo::setValid(bool valid)
{
    if (assign(m_valid, valid))
        emit validChanged();
}

void MessageInfo::setRemoteMessageId(const QString &value)
{
    if (assign(m_remoteMessageId, value))
        emit remoteMessageIdChanged();
}

void MessageInfo::setReplyMessageId(const QString &value)
{
    if (assign(m_replyMessageId, value))
        emit replyMessageIdChanged();
}

void MessageInfo::setSenderPkHash(const QString &value)
{
    // The same key in the other alphabet is no change; two empty texts are the same too.
    if (value == m_senderPkHash || Utils::isSameBase64(value, m_senderPkHash))
        return;
    // Reached only for a different key; for the same key in the other alphabet the earlier
    // spelling stays.
    m_senderPkHash = value;
    emit senderPkHashChanged();
}

void MessageInfo::setReceiverPkHash(const QString &value)
{
    // As for the sender, the plain comparison also covers two empty texts.
    if (value == m_receiverPkHash || Utils::isSameBase64(value, m_receiverPkHash))
        return;
    m_receiverPkHash = value;
    emit receiverPkHashChanged();
}

void MessageInfo::setGroupUuid(const QString &value)
{
    if (assign(m_groupUuid, value))
        emit groupUuidChanged();
}

void MessageInfo::setTime(const QDateTime &value)
{
    if (assign(m_time, value))
        emit timeChanged();
}

void MessageInfo::setEditTime(const QDateTime &value)
{
    if (assign(m_editTime, value))
        emit editTimeChanged();
}

void MessageInfo::setStatus(Status value)
{
    // Like the other setters built on assign, signals only a real change, so refreshing from an
    // equal record stays quiet here.
    if (assign(m_status, value))
        emit statusChanged();
}

void MessageInfo::setText(const QString &value)
{
    if (assign(m_text, value))
        emit textChanged();
}

void MessageInfo::setIncoming(bool value)
{
    if (assign(m_incoming, value))
        emit incomingChanged();
}

void MessageInfo::setExpiration(const QDateTime &value)
{
    if (assign(m_expiration, value))
        emit expirationChanged();
}

void MessageInfo::setMessageType(const QString &value)
{
    if (assign(m_messageType, value))
        emit messageTypeChanged();
}

void MessageInfo::setAttachmentId(const QString &value)
{
    if (assign(m_attachmentId, value))
        emit attachmentIdChanged();
}

void MessageInfo::setSystemType(int value)
{
    if (assign(m_systemType, value))
        emit systemTypeChanged();
}

void MessageInfo::setSilent(bool value)
{
    if (assign(m_silent, value))
        emit silentChanged(value);
}

void MessageInfo::setForwardMessageId(const QString &value)
{
    if (assign(m_forwardMessageId, value))
        emit forwardMessageIdChanged(value);
}
