#pragma once

#include "models/QuotedMessage.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class DatabaseManager;
class GroupInfo;
class InfoEnvironment;
class InfoObject;
class MessageInfo;
class ModelEnvironment;
class QQmlEngine;
class UserInfo;

// Shared Info objects by key, for the items a list makes by the dozen: a person by key hash, a
// group by uuid, the message a reply quotes by its id and the reply. The first hold of a key makes
// the object (with the cache's environment) and every later hold gets the same one, so that a list
// of a few people's messages reads each person once, not once per message, and each shared object
// follows its rows for all the items that show it. Nothing may write to a shared object.
//
// A holder releases what it holds (the Shared*Info handles do it as their key changes and when
// they go). An object nobody holds is kept among the last kIdleKept idle ones, so that a list
// scrolled back finds its people again, and deleted after. An empty key (and, for quotes, one
// that is no id) gives a blank object of its type that is never released. A message object that
// no longer names a message (its message was not found or was removed) is not handed out again:
// the next hold looks the key up afresh. When the messenger's database changes (a login), objects
// made over the old one are handed out no more. Key hashes are compared in the stored form,
// whichever alphabet they come in.
//
// The program registers one per QML engine as the singleton "InfoCache", found through the
// engine's "Messenger" singleton; tests give the environments to the constructor. GUI thread only.
class InfoCache : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIdleKept = 64;

    // The environment is looked up in engine at the first hold.
    explicit InfoCache(QQmlEngine *engine, QObject *parent = nullptr);
    InfoCache(ModelEnvironment *models, InfoEnvironment *info, QObject *parent = nullptr);
    ~InfoCache() override;

    // The engine's cache; null outside an engine that registered one.
    static InfoCache *of(QQmlEngine *engine);

    UserInfo *holdUser(const QString &pkHash);
    GroupInfo *holdGroup(const QString &uuid);
    // The message that reply quotes by the remote id replyMessageId (MessageInfo's
    // setQuotingReply).
    MessageInfo *holdQuote(const QString &replyMessageId, const QuotedMessage::Reply &reply);
    // Once for every hold; null and blank objects are ignored.
    void release(InfoObject *object);

    // Objects alive that the cache made, held or idle, blank ones left out.
    int objectCount() const { return int(m_entries.size()); }

private:
    struct Entry
    {
        QString table;
        QString key;
        int holds = 0;
        // Still handed out for its key.
        bool current = true;
    };

    bool findEnvironment();
    void checkDatabase();
    // The current object of table and key, made with make when there is none; held once more.
    template<typename T, typename Make>
    T *hold(const QString &table, const QString &key, Make make);
    template<typename T>
    T *blank(T *&slot);
    void retire(InfoObject *object);
    void trimIdle();

    QQmlEngine *m_engine = nullptr;
    ModelEnvironment *m_models = nullptr;
    InfoEnvironment *m_info = nullptr;
    QPointer<DatabaseManager> m_database;
    // Table and key to the current object.
    QHash<QString, InfoObject *> m_current;
    QHash<InfoObject *, Entry> m_entries;
    // Unheld objects, the longest unheld first.
    QList<InfoObject *> m_idle;
    UserInfo *m_blankUser = nullptr;
    GroupInfo *m_blankGroup = nullptr;
    MessageInfo *m_blankMessage = nullptr;
};
