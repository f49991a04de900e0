#pragma once

#include "messenger/parsing/Peer.h"
#include "models/BaseListModel.h"
#include "models/MessageFields.h"

#include <QPointer>

// The messages of one chat, newest first (row 0), in the paged window. Beside the message fields
// each row tells whether it shows the sender's avatar and its day heading, both decided by the
// row's older neighbour; the model finds the oldest unread incoming message (the page opens
// there) and lays the window around any message the page jumps to. Day headings follow the local
// date of the message time, as the times shown under them do, in the interface language: a
// language switch announces them again. GUI thread only. Log category "mesagelistmodel".
class MessageListModel : public BaseListModel
{
    Q_OBJECT
    Q_PROPERTY(vorlane::Peer *peer READ peer WRITE setPeer NOTIFY peerChanged)
    Q_PROPERTY(
        QString firstUnreadMessageId READ firstUnreadMessageId NOTIFY firstUnreadMessageIdChanged)
    Q_PROPERTY(int firstUnreadMessageIndex READ firstUnreadMessageIndex NOTIFY
                   firstUnreadMessageIndexChanged)

public:
    enum Roles {
        MessageIdRole = Qt::UserRole,
        RemoteMessageIdRole,
        ReplyMessageIdRole,
        SenderPkHashRole,
        ReceiverPkHashRole,
        GroupUuidRole,
        TimeRole,
        EditedRole,
        StatusRole,
        TextRole,
        IncomingRole,
        MessageTypeRole,
        AttachmentIdRole,
        ShowAvatarRole,
        ExpirationRole,
        SystemTypeRole,
        DateSectionRole,
        ForwardMessageIdRole,
        ForwardOriginalMessageIdRole,
        ForwardMessageFingerprintRole,
        ForwardMessageOriginalFingerprintRole,
        ForwardMessageOriginalChatUuidRole,
        MessageDateRole,
    };
    Q_ENUM(Roles)

    explicit MessageListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    vorlane::Peer *peer() const { return m_peer; }
    void setPeer(vorlane::Peer *peer);
    QString firstUnreadMessageId() const { return m_firstUnreadMessageId; }
    int firstUnreadMessageIndex() const { return m_firstUnreadMessageIndex; }
    void setFirstUnreadMessageId(const QString &id);
    void setFirstUnreadMessageIndex(int index);

    // The row of the chat's message (by local id, else by the server's id within this chat) after
    // the window was laid around it; -1 when the chat does not hold it (the window is then at its
    // newest page).
    Q_INVOKABLE int requestGetMessage(const QString &messageId);

signals:
    void peerChanged();
    void firstUnreadMessageIdChanged();
    void firstUnreadMessageIndexChanged();

protected:
    dwel::persistor::Condition filter() const override { return m_filter; }
    void setupDbPageModel() override;

private slots:
    // The row newer than an edited one has a new older neighbour: its avatar and heading roles
    // are announced again.
    void onNeighbourRowRemoved(int row, int count);
    void onNeighbourRowInserted(int row);
    void onNeighbourRowChanged(int row);
    void onWindowMoved();

private:
    // The roles that show a field of the message, with their names.
    static const QList<MessageFields::Role> &fieldRoles();
    bool setupFilter();
    void setupFirstUnreadMessageId();
    void setupFirstUnreadMessageIndex();
    void refreshNewerNeighbour(int row);
    bool showAvatar(int row) const;
    QString dateSection(int row) const;

    QPointer<vorlane::Peer> m_peer;
    dwel::persistor::Condition m_filter;
    QString m_firstUnreadMessageId;
    int m_firstUnreadMessageIndex = -2;
};
