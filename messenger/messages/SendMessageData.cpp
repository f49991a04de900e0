/*
 * Holds the values of one send request and announces their changes. Setters store the value before
 * they emit, so a slot that reads the property back gets the new one. contentToSend() tests the
 * content, what is in it and the receivers, in that order, and stops at the first that is lacking.
 */
#include "messenger/messages/SendMessageData.h"

#include "messenger/messages/MessageContent.h"

#include <QLoggingCategory>

namespace vorlane {

namespace {

Q_LOGGING_CATEGORY(lcSendMessageData, "sendmessagedata")

// Stores value and emits signal with it when it differs from what field holds.
template<typename T, typename Signal>
void assign(SendMessageData *request, T &field, const T &value, Signal signal)
{
    // Setting an equal value does nothing, which also stops two properties bound to each other
    // from signalling in a circle.
    if (field == value)
        return;
    field = value;
    emit(request->*signal)(field);
}

} // namespace

SendMessageData::SendMessageData(QObject *parent) : QObject(parent) { }

MessageContent *SendMessageData::contentToSend() const
{
    // The QPointer turns null when the content is destroyed, so this covers a content deleted
    // since as well as one never set.
    if (!m_content) {
        qCWarning(lcSendMessageData) << "sendMessage"
                                     << "The request has no content; nothing sent";
        return nullptr;
    }
    if (!m_content->hasContent()) {
        qCWarning(lcSendMessageData) << "sendMessage"
                                     << "The content has no text, file or forward; nothing sent";
        return nullptr;
    }
    if (m_receivers.isEmpty()) {
        qCWarning(lcSendMessageData) << "sendMessage"
                                     << "The request has no receiver; nothing sent";
        return nullptr;
    }
    return m_content;
}

void SendMessageData::setSignaling(bool signaling)
{
    assign(this, m_signaling, signaling, &SendMessageData::signalingChanged);
}

void SendMessageData::setSilent(bool silent)
{
    assign(this, m_silent, silent, &SendMessageData::silentChanged);
}

void SendMessageData::setExpirationInterval(int expirationInterval)
{
    // From the initial -1, setting 3600 emits once with 3600; setting 3600 again emits nothing.
    assign(this, m_expirationInterval, expirationInterval,
           &SendMessageData::expirationIntervalChanged);
}

void SendMessageData::setSystemType(int systemType)
{
    assign(this, m_systemType, systemType, &SendMessageData::systemTypeChanged);
}

void SendMessageData::setShowForwardSender(bool showForwardSender)
{
    assign(this, m_showForwardSender, showForwardSender,
           &SendMessageData::showForwardSenderChanged);
}

void SendMessageData::setContent(MessageContent *content)
{
    // Compared here rather than through assign(), whose one type T cannot be both the QPointer
    // field and the raw pointer. The content replaced is not deleted.
    if (m_content == content)
        return;
    m_content = content;
    emit contentChanged(content);
}

void SendMessageData::setCompressionQuality(int compressionQuality)
{
    assign(this, m_compressionQuality, compressionQuality,
           &SendMessageData::compressionQualityChanged);
}

void SendMessageData::setReceivers(const QList<PeerData> &receivers)
{
    assign(this, m_receivers, receivers, &SendMessageData::receiversChanged);
}

} // namespace vorlane
