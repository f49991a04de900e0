#pragma once

#include "models/BaseListModel.h"

// The chat list: chats that have a last message, and the favourites chat; hidden chats only on
// request. Order: hidden first, then favourites, support, then by last-message time, newest
// first. The name search goes through the chats' full-text index. GUI thread only.
class ChatListModel : public BaseListModel
{
    Q_OBJECT
    Q_PROPERTY(QString nameFilter READ nameFilter WRITE setNameFilter NOTIFY nameFilterChanged)
    Q_PROPERTY(bool showHidden READ showHidden WRITE setShowHidden NOTIFY showHiddenChanged)

public:
    enum Roles {
        ChatIdRole = Qt::UserRole,
        ContactPkHashRole,
        GroupUuidRole,
        NameRole,
        UnreadCountRole,
        LmMessageIdRole,
        LmSenderPkHashRole,
        LmSenderNameRole,
        LmTimeRole,
        LmStatusRole,
        LmTextRole,
        LmIncomingRole,
        AvatarUrlRole,
        PeerTypeRole,
        ColorRole,
        HasDraftRole,
        DraftRole,
        DraftTextRole,
        HiddenRole,
        IsSupportRole,
        MutedRole,
        IsFavoritesRole,
    };
    Q_ENUM(Roles)

    explicit ChatListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString nameFilter() const { return m_nameFilter; }
    void setNameFilter(const QString &nameFilter);
    bool showHidden() const { return m_showHidden; }
    void setShowHidden(bool showHidden);

public slots:
    void onAvatarChanged(const QString &id);

signals:
    void nameFilterChanged();
    void showHiddenChanged();

protected:
    dwel::persistor::Condition filter() const override { return m_condition; }
    void setupDbPageModel() override;
    void environmentSet() override;
    // Scrolled through thousands of chats: a page per query, as each read sorts the whole list.
    bool fetchesWholePages() const override { return true; }

private:
    QString m_nameFilter;
    bool m_showHidden = false;
    dwel::persistor::Condition m_condition;
};
