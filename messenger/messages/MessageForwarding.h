#pragma once

#include "messenger/parsing/PeerData.h"
#include "persistor/PersistableObject.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class DatabaseManager;

namespace vorlane {

// The one pending forward of the application: the stored messages chosen for forwarding (loaded
// as soon as their ids are set), the peers they go to, and the chat that shows the pending
// forward; plus the two texts of the forward quote. Setters emit only on a real change. GUI
// thread.
class MessageForwarding : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList messageIds READ messageIds WRITE setMessageIds NOTIFY messageIdsChanged)
    Q_PROPERTY(QList<dwel::persistor::PersistableObjectPtr> messageObjects READ messageObjects WRITE
                   setMessageObjects NOTIFY messageObjectsChanged)
    Q_PROPERTY(int messagesCount READ messagesCount NOTIFY messagesCountChanged)
    Q_PROPERTY(QString chatHash READ chatHash WRITE setChatHash NOTIFY chatHashChanged)
    Q_PROPERTY(QList<vorlane::PeerData> receivers READ receivers WRITE setReceivers NOTIFY
                   receiversChanged)

public:
    using ObjectList = QList<dwel::persistor::PersistableObjectPtr>;

    explicit MessageForwarding(DatabaseManager *db, QObject *parent = nullptr);

    // Which key hashes are the user's own (the messenger's); without it none is.
    void setOwnKeyCheck(std::function<bool(const QString &)> isMine)
    {
        m_isMine = std::move(isMine);
    }

    QStringList messageIds() const { return m_messageIds; }
    void setMessageIds(const QStringList &messageIds);
    ObjectList messageObjects() const { return m_messageObjects; }
    void setMessageObjects(const ObjectList &messageObjects);
    int messagesCount() const { return int(m_messageObjects.size()); }
    QString chatHash() const { return m_chatHash; }
    void setChatHash(const QString &chatHash);
    QList<PeerData> receivers() const { return m_receivers; }
    void setReceivers(const QList<PeerData> &receivers);

    // Local ids in ascending numeric order, kept as they were given (an id that is not a number
    // goes after the numbers, in text order), so a forward keeps the order of the chat.
    static QStringList sortedIds(const QStringList &messageIds);
    // Selects the ids in sortedIds() order.
    Q_INVOKABLE void selectMessages(const QStringList &messageIds, bool selectReceivers = true);
    // One receiver also becomes the chat that shows the pending forward.
    Q_INVOKABLE void selectReceivers(const QList<vorlane::PeerData> &receivers);
    // Who wrote the messages, with " • " and the chat's name for a group; empty when a selected
    // message is gone.
    Q_INVOKABLE QString senderInfoString() const;
    // The preview of a single selected message (a text, or a text id of its kind); else empty.
    Q_INVOKABLE QString messageText() const;
    Q_INVOKABLE void reset();

    void loadMessageObjects(const QStringList &ids);

signals:
    void messageIdsChanged(const QStringList &messageIds);
    void messageObjectsChanged(const QList<dwel::persistor::PersistableObjectPtr> &messageObjects);
    void messagesCountChanged(int messagesCount);
    void chatHashChanged(const QString &chatHash);
    void receiversChanged(const QList<vorlane::PeerData> &receivers);
    void needReceiversSelection();

private:
    QStringList m_messageIds;
    ObjectList m_messageObjects;
    QString m_chatHash;
    QList<PeerData> m_receivers;
    DatabaseManager *m_db;
    std::function<bool(const QString &)> m_isMine;
};

} // namespace vorlane
