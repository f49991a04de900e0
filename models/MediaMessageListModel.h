#pragma once

#include "messenger/parsing/Peer.h"
#include "models/BaseListModel.h"
#include "models/MessageFields.h"

#include <QPointer>
#include <QStringList>

// The messages of one chat of the given kinds (the media viewer's strip), oldest first, in a window
// of 5 laid around messageId; messageIndex is that message's row (-1 when it is not there) and is
// announced after every query. GUI thread only.
class MediaMessageListModel : public BaseListModel
{
    Q_OBJECT
    Q_PROPERTY(vorlane::Peer *peer READ peer WRITE setPeer NOTIFY peerChanged)
    Q_PROPERTY(
        QStringList messageTypes READ messageTypes WRITE setMessageTypes NOTIFY messageTypesChanged)
    Q_PROPERTY(QVariant messageId READ messageId WRITE setMessageId NOTIFY messageIdChanged)
    Q_PROPERTY(int messageIndex READ messageIndex NOTIFY messageIndexChanged)

public:
    static constexpr int kMediaRangeSize = 5;

    enum Roles {
        MessageIdRole = Qt::UserRole,
        RemoteMessageIdRole,
        ReplyMessageIdRole,
        SenderPkHashRole,
        ReceiverPkHashRole,
        GroupUuidRole,
        TimeRole,
        IncomingRole,
        MessageTypeRole,
        AttachmentIdRole,
    };
    Q_ENUM(Roles)

    explicit MediaMessageListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    vorlane::Peer *peer() const { return m_peer; }
    void setPeer(vorlane::Peer *peer);
    QStringList messageTypes() const { return m_messageTypes; }
    void setMessageTypes(const QStringList &types);
    QVariant messageId() const { return m_messageId; }
    void setMessageId(const QVariant &messageId);
    int messageIndex() const { return m_messageIndex; }

signals:
    void peerChanged();
    void messageTypesChanged();
    void messageIdChanged();
    void messageIndexChanged();

protected:
    dwel::persistor::Condition filter() const override { return m_filter; }
    void setupDbPageModel() override;

private:
    // The roles that show a field of the message, with their names.
    static const QList<MessageFields::Role> &fieldRoles();
    QPointer<vorlane::Peer> m_peer;
    dwel::persistor::Condition m_filter;
    QStringList m_messageTypes;
    QVariant m_messageId;
    int m_messageIndex = -1;
};
