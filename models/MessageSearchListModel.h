#pragma once

#include "messenger/parsing/Peer.h"
#include "models/BaseListModel.h"
#include "models/MessageFields.h"

#include <QPointer>

// The messages of one chat whose text or attachment name matches the search text, oldest hit
// first, for the conversation's search bar. searchCompleted() ends every query. GUI thread only.
class MessageSearchListModel : public BaseListModel
{
    Q_OBJECT
    Q_PROPERTY(QString textFilter READ textFilter WRITE setTextFilter NOTIFY textFilterChanged)
    Q_PROPERTY(vorlane::Peer *peer READ peer WRITE setPeer NOTIFY peerChanged)

public:
    // Each key names its role (MessageSearchRoles).
    enum Roles {
        MessageIdRole = Qt::UserRole + 1,
        TextRole,
        TimeRole,
        AttachmentIdRole,
        AttachmentNameRole,
        SenderPkHashRole,
        IncomingRole,
    };
    Q_ENUM(Roles)

    explicit MessageSearchListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString textFilter() const { return m_textFilter; }
    void setTextFilter(const QString &textFilter);
    vorlane::Peer *peer() const { return m_peer; }
    void setPeer(vorlane::Peer *peer);

    // The message id of the row after / before index; empty when there is none.
    Q_INVOKABLE QString nextId(int index) const;
    Q_INVOKABLE QString prevId(int index) const;

signals:
    void textFilterChanged(const QString &textFilter);
    void peerChanged(vorlane::Peer *peer);
    void searchCompleted();

protected:
    dwel::persistor::Condition filter() const override { return m_filter; }
    void setupDbPageModel() override;

private:
    // The roles of Roles with their names and fields, from MessageSearchRoles.
    static const QList<MessageFields::Role> &fieldRoles();
    QString idAt(int row) const;

    QString m_textFilter;
    QPointer<vorlane::Peer> m_peer;
    dwel::persistor::Condition m_filter;
};
