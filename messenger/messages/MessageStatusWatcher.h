#pragma once

#include "messenger/messages/MessageManager.h"

#include <QObject>
#include <QString>

class DatabaseManager;

namespace vorlane {

// Follows the stored status of one message (by its local id) through the change signals of the
// messages table, which arrive after each commit. statusChanged comes when the stored status
// text changes; a removed message changes nothing. GUI thread.
class MessageStatusWatcher : public QObject
{
    Q_OBJECT

public:
    MessageStatusWatcher(DatabaseManager *db, qint64 messageId, QObject *parent = nullptr);

    qint64 messageId() const { return m_messageId; }
    MessageManager::MessageStatus status() const
    {
        return MessageManager::stringToStatus(m_status);
    }

signals:
    void statusChanged(vorlane::MessageManager::MessageStatus status);

private:
    void follow(const QString &status);

    qint64 m_messageId;
    QString m_status;
};

} // namespace vorlane
