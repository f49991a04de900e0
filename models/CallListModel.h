#pragma once

#include "models/BaseListModel.h"

namespace vorlane {

// The call history: ended calls newest first, optionally only missed one-to-one calls, searched by
// chat name; calls of hidden chats show only with showHidden, and then exactly those, the
// search text (the hiding password) matching no name. A change of the chats (one updated, added
// or removed) that changes which are hidden applies the new condition to the rows where they
// stand (DbPageModel::refilter); others leave the rows alone. searchCompleted() ends every query
// set-up and every such refresh. GUI thread only.
class CallListModel : public BaseListModel
{
    Q_OBJECT
    Q_PROPERTY(
        QString searchFilter READ searchFilter WRITE setSearchFilter NOTIFY searchFilterChanged)
    Q_PROPERTY(
        CallStatusFilter callFilter READ callFilter WRITE setCallFilter NOTIFY callFilterChanged)
    Q_PROPERTY(bool showHidden READ showHidden WRITE setShowHidden NOTIFY showHiddenChanged)

public:
    enum CallStatusFilter { None = 0, Missed = 1 };
    Q_ENUM(CallStatusFilter)

    enum Roles {
        CallIdRole = Qt::UserRole,
        GroupUuidRole,
        PkHashRole,
        StartedAtRole,
        VoiceStartedAtRole,
        IncomingRole,
        DurationRole,
        ConnectedTimeRole,
        EndTimeRole,
    };
    Q_ENUM(Roles)

    explicit CallListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString searchFilter() const { return m_searchFilter; }
    void setSearchFilter(const QString &searchFilter);
    CallStatusFilter callFilter() const { return m_callFilter; }
    void setCallFilter(CallStatusFilter callFilter);
    bool showHidden() const { return m_showHidden; }
    void setShowHidden(bool showHidden);

signals:
    void searchFilterChanged(const QString &searchFilter);
    void callFilterChanged(vorlane::CallListModel::CallStatusFilter callFilter);
    void showHiddenChanged();
    void searchCompleted();

protected:
    dwel::persistor::Condition filter() const override { return m_filter; }
    void setupDbPageModel() override;
    void environmentSet() override;

private:
    QList<QString> hiddenPeerIds() const;
    dwel::persistor::Condition makeFilter() const;
    void onChatsUpdated();

    QString m_searchFilter;
    CallStatusFilter m_callFilter = None;
    bool m_showHidden = false;
    // The hidden chats' peers the last query ran with, and its condition.
    QList<QString> m_hiddenPeers;
    dwel::persistor::Condition m_filter;
    dwel::persistor::PersistorPtr m_chats;
};

} // namespace vorlane
