#pragma once

#include "models/BaseListModel.h"
#include "models/MessageFields.h"

#include <QStringList>

// The search over every message, newest first, for one tab's message types ("link" lists the
// messages that carry links). Messages of hidden chats, of PIN-protected contacts and groups and
// of the favourites chat while it has a PIN or is hidden (its messages are those between the
// account's own key hashes) are never listed. An update of a chat, contact or group record that
// changes what is concealed applies the new condition to the rows where they stand
// (DbPageModel::refilter), so open results do not jump to the top; one that changes nothing
// concealed leaves the rows alone, unless messageTypes changed since the last query, which then
// runs again. searchCompleted() ends every query set-up and every such refresh. GUI thread only.
class GlobalMessageSearchListModel : public BaseListModel
{
    Q_OBJECT
    Q_PROPERTY(QString textFilter READ textFilter WRITE setTextFilter NOTIFY textFilterChanged)
    Q_PROPERTY(
        QStringList messageTypes READ messageTypes WRITE setMessageTypes NOTIFY messageTypesChanged)

public:
    // Each key names its role (MessageSearchRoles).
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
    // What the search leaves out, read from the chats, contacts and groups.
    struct Concealed
    {
        QList<QString> keyHashes; // one-to-one chats with these people
        QList<QString> groupIds;
        bool ownChat = false; // messages between the account's own key hashes
        bool operator==(const Concealed &other) const
        {
            return keyHashes == other.keyHashes && groupIds == other.groupIds
                && ownChat == other.ownChat;
        }
    };

    // The roles of Roles with their names and fields, from MessageSearchRoles.
    static const QList<MessageFields::Role> &fieldRoles();
    Concealed concealed() const;
    dwel::persistor::Condition visibilityCondition(const Concealed &concealed) const;
    void onConcealingRecordsUpdated();

    QString m_textFilter;
    QStringList m_messageTypes;
    dwel::persistor::PersistorPtr m_chats;
    dwel::persistor::PersistorPtr m_contacts;
    dwel::persistor::PersistorPtr m_groups;
    // The inputs of the last query and its condition.
    Concealed m_concealed;
    QStringList m_queriedTypes;
    dwel::persistor::Condition m_typeAndText;
    dwel::persistor::Condition m_condition;
};
