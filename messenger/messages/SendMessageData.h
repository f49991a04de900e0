#pragma once

#include "messenger/messages/MessageContent.h"
#include "messenger/parsing/PeerData.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace vorlane {

// To whom and how an outgoing message goes: the receivers, the content (not owned) and the values
// every message made for the request carries. The message manager reads it only during its send
// call and keeps no reference. Setters emit only on a changed value (receivers compared entry by
// entry, content by pointer). GUI thread.
class SendMessageData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool signaling READ signaling WRITE setSignaling NOTIFY signalingChanged)
    Q_PROPERTY(bool silent READ silent WRITE setSilent NOTIFY silentChanged)
    Q_PROPERTY(int expirationInterval READ expirationInterval WRITE setExpirationInterval NOTIFY
                   expirationIntervalChanged)
    Q_PROPERTY(int systemType READ systemType WRITE setSystemType NOTIFY systemTypeChanged)
    Q_PROPERTY(bool showForwardSender READ showForwardSender WRITE setShowForwardSender NOTIFY
                   showForwardSenderChanged)
    Q_PROPERTY(vorlane::MessageContent *content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(int compressionQuality READ compressionQuality WRITE setCompressionQuality NOTIFY
                   compressionQualityChanged)
    Q_PROPERTY(QList<vorlane::PeerData> receivers READ receivers WRITE setReceivers NOTIFY
                   receiversChanged)

public:
    explicit SendMessageData(QObject *parent = nullptr);

    bool signaling() const { return m_signaling; }
    bool silent() const { return m_silent; }
    // Seconds after sending; -1 never expires.
    int expirationInterval() const { return m_expirationInterval; }
    // 0 for ordinary messages, 104 for the device-information message.
    int systemType() const { return m_systemType; }
    bool showForwardSender() const { return m_showForwardSender; }
    MessageContent *content() const { return m_content; }
    // A MediaCompressor::CompressionQuality of the media layer above (Default 0, Original 1);
    // it replaces the quality of every attachment of the content.
    int compressionQuality() const { return m_compressionQuality; }
    QList<PeerData> receivers() const { return m_receivers; }

    // The content when there is something to send to someone; otherwise null, with a warning
    // naming what is missing. The sender asks this before it makes any message.
    MessageContent *contentToSend() const;

    void setSignaling(bool signaling);
    void setSilent(bool silent);
    void setExpirationInterval(int expirationInterval);
    void setSystemType(int systemType);
    void setShowForwardSender(bool showForwardSender);
    void setContent(MessageContent *content);
    void setCompressionQuality(int compressionQuality);
    void setReceivers(const QList<PeerData> &receivers);

signals:
    void signalingChanged(bool signaling);
    void silentChanged(bool silent);
    void expirationIntervalChanged(int expirationInterval);
    void systemTypeChanged(int systemType);
    void showForwardSenderChanged(bool showForwardSender);
    void contentChanged(vorlane::MessageContent *content);
    void compressionQualityChanged(int compressionQuality);
    void receiversChanged(const QList<vorlane::PeerData> &receivers);

private:
    bool m_signaling = false;
    bool m_silent = false;
    int m_expirationInterval = -1;
    int m_systemType = 0;
    bool m_showForwardSender = true;
    QPointer<MessageContent> m_content;
    int m_compressionQuality = 0;
    QList<PeerData> m_receivers;
};

} // namespace vorlane
