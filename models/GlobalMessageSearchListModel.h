#pragma once

#include "models/BaseListModel.h"
#include "models/MessageFields.h"

#include <QStringList>

// The search over every message, newest first, for one tab's message types ("link" lists the
// messages that carry links). Messages of hidden chats and of PIN-protected contacts and groups
// are never listed; every update of a chat, contact or group record runs the query again so that
// open results follow. searchCompleted() ends every query set-up. GUI thread only.
class GlobalMessageSearchListModel : public BaseListModel
{
    Q_OBJECT
    Q_PROPERTY(QString textFilter READ textFilter WRITE setTextFilter NOTIFY textFilterChanged)
    Q_PROPERTY(
        QStringList messageTypes READ messageTypes WRITE setMessageTypes NOTIFY messageTypesChanged)

public:
    enum Roles {
        MessageIdRole = Qt::UserRole + 1,
        TextRole,
        TimeRole,
        AttachmentIdRole,
        AttachmentNameRole,
        ContactPkHashRole,
        SenderPkHashRole,
        ReceiverPkHashRole,
        ForwardFingerprintRole,
        ForwardOriginalFingerprintRole,
        GroupUuidRole,
        IncomingRole,
        MessageTypeRole,
        MessageStatusRole,
    };
    Q_ENUM(Roles)

    GlobalMessageSearchListModel();

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString textFilter() const { return m_textFilter; }
    void setTextFilter(const QString &textFilter);
    QStringList messageTypes() const { return m_messageTypes; }
    void setMessageTypes(const QStringList &messageTypes);

    static const QStringList &defaultMessageTypes();

signals:
    void textFilterChanged(const QString &textFilter);
    void messageTypesChanged(const QStringList &newMessageType);
    void searchCompleted();

protected:
    dwel::persistor::Condition filter() const override { return m_condition; }
    void setupDbPageModel() override;
    void environmentSet() override;

private:
    // The roles that show a field of the message, with their names.
    static const QList<MessageFields::Role> &fieldRoles();
    dwel::persistor::Condition visibilityCondition() const;

    QString m_textFilter;
    QStringList m_messageTypes;
    dwel::persistor::PersistorPtr m_chats;
    dwel::persistor::PersistorPtr m_contacts;
    dwel::persistor::PersistorPtr m_groups;
    dwel::persistor::Condition m_condition;
};
