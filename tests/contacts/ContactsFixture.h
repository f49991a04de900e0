#pragma once

#include "contacts/BadgeSink.h"
#include "contacts/ChatEnvironment.h"
#include "database/DatabaseManager.h"
#include "persistor/Persistor.h"

#include "proto/message.qpb.h"

#include <QList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vorlane {
class ChatManager;
}

// Key hashes of the tests' users, in the stored form, and the standard form of the first.
namespace TestHashes {
QString own();
QString ownStandard();
QString alice();
QString bob();
} // namespace TestHashes

// count chats of groups with the ids firstId, firstId + 1, ..., ready to persist.
dwel::persistor::Persistor::ObjectPtrVector groupChats(qint64 firstId, int count);

// What the badge was set to, in order.
class RecordingBadge : public vorlane::BadgeSink
{
public:
    void setBadgeNumber(qint64 count) override { numbers.append(count); }
    QList<qint64> numbers;
};

// The messenger's part as the chat manager sees it; the read mark does what the message manager
// does to the database and the chat.
class FakeChatEnvironment : public vorlane::ChatEnvironment
{
public:
    bool isMyPkHash(const QString &pkHash) const override;
    QString myPkHash(bool urlEncoded) const override;
    QString selfPkHash(bool urlEncoded) const override;
    void markMessageRead(qint64 messageId) override;

    DatabaseManager *db = nullptr;
    vorlane::ChatManager *chats = nullptr;
    QList<qint64> marked;
};

// An account database in a temporary folder.
class DatabaseFixture
{
public:
    DatabaseFixture();
    DatabaseManager *db() const { return m_db.get(); }
    QString path() const { return m_path; }

    bool storeMessage(const Proto::Message &message);
    // Lets the queued change signals and the handlers they start run.
    static void settle();

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<DatabaseManager> m_db;
};

Proto::Message makeMessage(qint64 id, const QString &sender, const QString &receiver, qint64 time,
                           bool incoming, const QString &status, const QString &text,
                           const QString &groupUuid = {});
