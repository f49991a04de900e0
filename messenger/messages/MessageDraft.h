#pragma once

#include "database/DatabaseManager.h"
#include "messenger/parsing/Peer.h"
#include "persistor/Persistor.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace Proto {
class Chat;
}

namespace vorlane {

// What the user has begun to write in one conversation, kept in the conversation's chat record
// ("draft" as indented JSON, "hasDraft", and "draftText" for the chat list), so that the composer
// is filled again when the chat is opened later. Made by the chat page, one per open chat: it sets
// peer and database, calls initialize(), copies the properties into the composer and writes each
// change back; the draft then saves itself 10 s after the last change. A conversation without a
// chat record keeps no draft. Neither peer nor database is owned. GUI thread; log category
// "messagedraft".
class MessageDraft : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vorlane::Peer *peer READ peer WRITE setPeer NOTIFY peerChanged)
    Q_PROPERTY(DatabaseManager *database READ database WRITE setDatabase NOTIFY databaseChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString attachment READ attachment WRITE setAttachment NOTIFY attachmentChanged)
    Q_PROPERTY(QStringList forward READ forward WRITE setForward NOTIFY forwardChanged)
    Q_PROPERTY(QString reply READ reply WRITE setReply NOTIFY replyChanged)
    Q_PROPERTY(QString edit READ edit WRITE setEdit NOTIFY editChanged)
    Q_PROPERTY(QString editedText READ editedText WRITE setEditedText NOTIFY editedTextChanged)

public:
    static constexpr int kSaveDelayMs = 10000;

    explicit MessageDraft(QObject *parent = nullptr);

    Peer *peer() const { return m_peer; }
    void setPeer(Peer *peer);
    DatabaseManager *database() const { return m_database; }
    void setDatabase(DatabaseManager *database);

    QString text() const { return stringValue("text"); }
    void setText(const QString &text);
    QString attachment() const { return stringValue("attachment"); }
    void setAttachment(const QString &attachment);
    QStringList forward() const;
    void setForward(const QStringList &forward);
    QString reply() const { return stringValue("reply"); }
    void setReply(const QString &reply);
    QString edit() const { return stringValue("edit"); }
    void setEdit(const QString &edit);
    QString editedText() const { return stringValue("editedText"); }
    void setEditedText(const QString &editedText);

    bool updated() const;
    void setUpdated(bool updated);
    // No text, attachment, reply, edit or forward; an edited text alone does not count.
    bool empty() const;
    // The chat record of peer; null when there is none.
    QSharedPointer<Proto::Chat> getChat() const;

    Q_INVOKABLE void initialize();
    Q_INVOKABLE void save();
    Q_INVOKABLE void reset();

signals:
    void peerChanged(vorlane::Peer *peer);
    void databaseChanged(DatabaseManager *database);
    void textChanged(const QString &text);
    void attachmentChanged(const QString &attachment);
    void forwardChanged(const QStringList &forward);
    void replyChanged(const QString &reply);
    void editChanged(const QString &edit);
    void editedTextChanged(const QString &editedText);
    void updatedChanged(bool updated);

private:
    QString stringValue(const char *key) const;
    // Sets key to value and emits changed(value) unless the property already reads value.
    void setString(const char *key, const QString &value,
                   void (MessageDraft::*changed)(const QString &));
    void onMessagesRemoved(const dwel::persistor::Persistor::ObjectIdVector &ids);
    void store(const Proto::Chat &chat);
    bool messageExists(const QString &id) const;

    bool m_hasDraft = false;
    QJsonObject m_draft;
    QTimer m_saveTimer;
    QPointer<DatabaseManager> m_database;
    QPointer<Peer> m_peer;
    bool m_connected = false;
};

} // namespace vorlane
