#pragma once

#include "models/BaseListModel.h"

// Stored friend requests for one of the contacts page's lists: "incoming" (pending, to the user),
// "outgoing" (sent by the user, pending or rejected) and "rejected" (to the user, turned down),
// narrowed by name; temporarily hidden requests never show. The name and isNew roles are writable:
// a write stores a changed copy of the record through the writable persistor, and the row follows
// the stored record when the change comes back. GUI thread only.
class FriendRequestListModel : public BaseListModel
{
    Q_OBJECT
    Q_PROPERTY(QString nameFilter READ nameFilter WRITE setNameFilter NOTIFY nameFilterChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)

public:
    enum Roles {
        FriendRequestIdRole = Qt::UserRole,
        InviterPkHashRole,
        ReceiverPkHashRole,
        NameRole,
        StatusRole,
        IsNewRole,
        InviteMessageRole,
    };
    Q_ENUM(Roles)

    explicit FriendRequestListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    QString nameFilter() const { return m_nameFilter; }
    void setNameFilter(const QString &nameFilter);
    QString status() const { return m_status; }
    void setStatus(const QString &status);

signals:
    void nameFilterChanged(const QString &nameFilter);
    void statusChanged(const QString &status);

protected:
    dwel::persistor::Condition filter() const override { return m_filter; }
    void setupDbPageModel() override;

private:
    QString m_nameFilter;
    QString m_status;
    dwel::persistor::Condition m_filter;
};
