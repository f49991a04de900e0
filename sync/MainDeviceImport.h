#pragma once

#include "persistor/PersistableObject.h"
#include "persistor/Persistor.h"
#include "persistor/PersistorDatabase.h"
#include "sync/ImportPins.h"
#include "sync/WriteHold.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class DatabaseManager;

namespace vorlane {
class SourceRows;
}

namespace Proto {
class Message;
}

namespace vorlane {

// The attachment kind of a main-device attachment's metadata: "document", "image", "video",
// "contact", "voice", "audio" or "unknown".
QString metadataToType(const QMap<QString, QVariant> &metadata);

// What the import leaves to the end of a run that succeeded: the account's fields, avatars and
// public keys, so that a run that fails changes none of them.
struct ImportOutcome
{
    bool ok = false;
    // Records of the main device a row of the account held the key of: not written.
    int leftOut = 0;
    QString currentUserPkHash;
    bool hasProfile = false;
    QString userName;
    QString userOrganization;
    QString userPosition;
    bool hasFriendRequestTemplate = false;
    QString friendRequestTemplate;
    QList<QPair<QString, QByteArray>> avatars; // id, image bytes
    QList<QPair<QByteArray, QByteArray>> publicKeys; // raw key hash, DER
};

// One run of the import of a main device's database into the account's tables, stage by stage
// (own user, contacts, chats with groups and members, attachments, messages, calls, settings,
// unread counts). Reads only the named tables and columns of the main device; writes each kind
// of record through the writable persistors and reads back through them. Rows of the main device
// that come to one key of the account's tables are placed all the same: chats (a chat deleted
// and made again), contacts and group members of one key are merged into the first (the newest
// chat); messages of one key take the next free one; calls get a session id of their own; of
// the rows of one call message the oldest stays. A record whose key a row of the account's own
// holds is left out and counted in the outcome, and the run goes on. Every step on the account
// database (a chunk of kChunk records written, a record read back) takes the hold of its writes
// (DatabaseManager::holdWrites) for itself alone, so that writers of other threads wait at most
// one step, never the whole run. A query error or a failed write ends the run with ok false:
// what was written stays for the caller to undo. Runs on one thread, the writes of the messages
// and of the attachments on a thread of their own beside their source loop (ImportRowWriter);
// values and keys are never logged.
class MainDeviceImport
{
public:
    // Records written in one step.
    static constexpr int kChunk = 1000;

    struct Context
    {
        DatabaseManager *db = nullptr;
        // The account's own key hash, in any Base64 form.
        QString ownPkHash;
        QString supportPkHash;
        QString unknownContactName;
        // The threads of the import's row work; required. Not Qt's global pool: Qt's drawing of
        // large areas in software waits for that pool's threads, and the import keeps all of
        // them busy.
        QThreadPool *pool = nullptr;
    };

    MainDeviceImport(const dwel::persistor::PersistorDatabasePtr &source, Context context);

    ImportOutcome run();

    // Each stage group; false on a query error. Public for the forced-error tests of each stage.
    bool importContacts();
    bool importChats();
    bool importAttachments();
    bool importMessages();
    bool importCalls();
    void importSettings();
    bool importUnreadCounts();

private:
    using ObjectPtr = dwel::persistor::PersistableObjectPtr;
    using ObjectPtrVector = dwel::persistor::PersistableObjectPtrVector;

    // Runs work in a hold of the account database's writes of its own.
    template<typename Work>
    auto held(Work work) const
    {
        const WriteHold hold(m_context.db);
        return work();
    }
    // Writes records in steps of kChunk, each in a hold of its own, in the order of their keys.
    // A record whose unique key another row holds is left out with a warning and counted (of
    // records with one primary key the last wins, as the stages mean it); false, with a
    // warning, when a step failed otherwise, which ends the run.
    bool persist(const dwel::persistor::PersistorPtr &persistor, const ObjectPtrVector &records);
    // The same for rows worked out beforehand (Persistor::prepareRow), without the warnings: the
    // records left out are counted in duplicates. The rows are freed on a free pool thread, or
    // here when none is free.
    bool writeRows(const dwel::persistor::PersistorPtr &persistor,
                   dwel::persistor::Persistor::BulkRows rows, qsizetype *duplicates);
    // writeRows into persistor, for an ImportRowWriter.
    std::function<bool(dwel::persistor::Persistor::BulkRows rows, qsizetype *duplicates)>
    writesTo(const dwel::persistor::PersistorPtr &persistor);
    // The warnings of a table's writes, the records left out counted; returns ok.
    bool reportWrites(const dwel::persistor::PersistorPtr &persistor, bool ok,
                      qsizetype duplicates);
    // Rows of a source table that do not read (a key hash of another length, text where a
    // number belongs, a message of no chat): left out, with a warning, and counted.
    void leaveOutUnreadable(const char *table, int rows);

    bool readCreds();
    bool readContactHashes();
    bool readContactData();
    bool readLinkedContacts();
    bool readChats();
    // A chat of the account, made of the main device's chats of one key.
    struct ChatEntry;
    ChatEntry makeChat(const SourceRows &rows, const QString &type, const QString &contactPkHash,
                       const QStringList &linked);
    void mergeChat(ChatEntry &entry, const SourceRows &rows);
    // The group members of a main-device chat not listed yet.
    void addMembers(ChatEntry &entry, const QString &id, ObjectPtrVector &members);
    bool persistChats(QList<ChatEntry> &entries, const ObjectPtrVector &members);
    bool addMissingChats();
    bool readForwards();
    // What the message loop takes from a main-device chat, worked out at its first message.
    struct MessageChat;
    MessageChat messageChat(const QString &chatId) const;
    void fillForwarding(Proto::Message &message, qint64 id, qint64 sendTime) const;
    // Steps of the message loop that feed the chats' last messages and unread counts.
    // True when the message became its chat's candidate.
    bool noteLastMessageCandidate(qint64 chatId, const Proto::Message &message, qint64 sendTime,
                                  const QString &body);
    // chatKnown: the main-device chat became one of the account's; unread: the main device marks
    // the message's read notice "no".
    void countUnread(qint64 chatId, bool chatKnown, bool incoming, bool unread);
    void takeNamedLastMessage(qint64 remoteId, const Proto::Message &message, const QString &body);
    void applyFoundLastMessages();
    QString senderName(const QString &pkHash) const;

    dwel::persistor::PersistorDatabasePtr m_source;
    Context m_context;
    QString m_ownHash;
    ImportOutcome m_outcome;

    QString m_currentUserUuid;
    QHash<QString, QString> m_uuidToPkHash;
    QSet<QString> m_excludedUuids;
    // Of those, the uuids whose key hash does not read, the chats linked to them, and the
    // one-to-one chats left out for it.
    QSet<QString> m_unreadableUuids;
    QSet<QString> m_unreadableLinks;
    QSet<QString> m_unreadableChatIds;
    // Every chat id of the main device's Chats, whatever the stages did with the chat.
    QSet<QString> m_sourceChatIds;
    QString m_currentUserPkHash;
    QHash<QString, QString> m_uuidToName;
    QMap<QString, QString> m_pkHashToName;
    QHash<QString, QStringList> m_chatContactUuids;
    QSet<QString> m_excludedChatIds;
    QSet<QString> m_pkHashesWithChat;
    QHash<QString, qint64> m_chatIdToLocalId;
    QSet<QString> m_supportChatIds;
    QSet<QString> m_favoritesChatIds;
    QHash<QString, QString> m_chatIdToGroupUuid;
    QHash<qint64, qint64> m_lastMessageIdToChatId;
    QMap<qint64, int> m_unreadCounts;
    qint64 m_chatCounter = 0;
    qint64 m_memberCounter = 0;

    QHash<qint64, qint64> m_unusedAttachments;
    QHash<qint64, QString> m_messageIdToKind;
    QHash<qint64, qint64> m_messageIdToAttachmentId;
    QHash<qint64, QString> m_messageIdToFileName;

    // A chat's newest message seen so far, for its last message.
    struct LastMessage
    {
        QString contactPkHash;
        bool incoming = false;
        qint64 messageId = 0;
        qint64 time = 0;
        QString text;
    };

    // What Forward_messages tells of a forwarded copy, keyed by the copy's main-device id.
    struct ForwardFacts
    {
        qint64 originalDate = 0;
        qint64 originalMessageId = 0;
        // As the main device keeps them: the own user's hash is replaced where they are used.
        QString originalFingerprint;
        QString fingerprint;
        qint64 messageId = 0;
        QString chatUuid;
    };

    QHash<qint64, ForwardFacts> m_forwardInfo;
    QHash<qint64, LastMessage> m_lastMessageInfo;
    QSet<qint64> m_chatsWithLastMessage;
    ObjectPtrVector m_changedChats;
    ImportPins m_pins;
};

} // namespace vorlane
