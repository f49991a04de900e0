#pragma once

#include "messenger/parsing/Peer.h"
#include "models/BaseListModel.h"

#include <QPointer>

// The members of one group, friends first, then by last seen; the own account and the linked main
// device's account are left out. GUI thread only.
class GroupMemberListModel : public BaseListModel
{
    Q_OBJECT
    Q_PROPERTY(vorlane::Peer *peer READ peer WRITE setPeer NOTIFY peerChanged)

public:
    enum Roles {
        GroupMemberIdRole = Qt::UserRole,
        GroupUuidRole,
        PkHashRole,
        IsFriendRole,
        LastSeenRole,
        PermissionsRole,
        RoleRole,
    };
    Q_ENUM(Roles)

    explicit GroupMemberListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    vorlane::Peer *peer() const { return m_peer; }
    void setPeer(vorlane::Peer *peer);

signals:
    void peerChanged();

protected:
    dwel::persistor::Condition filter() const override { return m_filter; }
    void setupDbPageModel() override;

private:
    QPointer<vorlane::Peer> m_peer;
    dwel::persistor::Condition m_filter;
};
