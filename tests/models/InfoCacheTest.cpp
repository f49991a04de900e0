// The shared Info objects over a real account database: one object and one look-up per key for
// every holder, whichever alphabet the key hash comes in; what nobody holds kept for a while and
// then dropped, what somebody holds never; a quoted message looked up again once it is gone; and
// the handles documents hold them through.
#include "InfoTestEnvironment.h"
#include "ModelRecords.h"

#include "models/InfoCache.h"
#include "models/SharedUserInfo.h"
#include "support/TestMain.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace ModelRecords;

namespace {

Proto::User publicProfile(qint64 id, const QString &pkHash, const QString &name)
{
    Proto::User u;
    u.setUserId(id);
    u.setPkHash(pkHash);
    u.setName(name);
    return u;
}

// The test database's environment with a database that a test swaps, as a login does.
class LoginEnvironment : public ModelEnvironment
{
public:
    explicit LoginEnvironment(const ModelTestDatabase &account) : m_account(account) { }

    DatabaseManager *modelDatabase() const override { return database; }
    AvatarStorage *modelAvatarStorage() const override { return nullptr; }
    bool isOwnKeyHash(const QString &pkHash) const override
    {
        return m_account.isOwnKeyHash(pkHash);
    }
    QByteArray ownKeyHash(bool urlSafe) const override { return m_account.ownKeyHash(urlSafe); }
    QByteArray syncKeyHash(bool urlSafe) const override { return m_account.syncKeyHash(urlSafe); }

    DatabaseManager *database = nullptr;

private:
    const ModelTestDatabase &m_account;
};

} // namespace

class InfoCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void oneObjectAndOneLookupPerKey()
    {
        InfoTestEnvironment env;
        QVERIFY(env.isOpen());
        // Both keys hold characters that differ between the alphabets.
        const QString ann = keyHash(1);
        QVERIFY(env.store(DatabaseManager::PersistorUsers,
                          records<Proto::User>({publicProfile(1, ann, QStringLiteral("Ann"))})));
        InfoCache cache(&env, &env);
        const QString unknown = keyHash(2);
        QVERIFY(standardAlphabet(unknown) != unknown);
        UserInfo *first = cache.holdUser(unknown);
        QCOMPARE(cache.holdUser(unknown), first);
        QCOMPARE(cache.holdUser(standardAlphabet(unknown)), first);
        // An unknown person is asked for once, not once per holder.
        QCOMPARE(env.requestedProfiles, QStringList {unknown});

        UserInfo *known = cache.holdUser(standardAlphabet(ann));
        QVERIFY(known != first);
        QVERIFY(known->valid());
        QCOMPARE(known->displayName(), QStringLiteral("Ann"));
        // The shared object follows its rows for every holder.
        QVERIFY(
            env.store(DatabaseManager::PersistorUsers,
                      records<Proto::User>({publicProfile(1, ann, QStringLiteral("Ann Two"))})));
        QCOMPARE(cache.holdUser(ann)->displayName(), QStringLiteral("Ann Two"));
        QCOMPARE(cache.objectCount(), 2);
    }

    void blankObjectsForEmptyKeys_data()
    {
        QTest::addColumn<QString>("messageKey");
        QTest::newRow("empty") << QString();
        QTest::newRow("no reply") << QStringLiteral("0");
        QTest::newRow("no number") << QStringLiteral("abc");
    }

    void blankObjectsForEmptyKeys()
    {
        QFETCH(QString, messageKey);
        InfoTestEnvironment env;
        InfoCache cache(&env, &env);
        MessageInfo *message = cache.holdQuote(messageKey, {});
        QVERIFY(message);
        QVERIFY(!message->valid());
        QCOMPARE(cache.holdQuote(QString(), {}), message);
        QVERIFY(!cache.holdUser(QString())->valid());
        QVERIFY(!cache.holdGroup(QString())->valid());
        cache.release(message);
        cache.release(message);
        QCOMPARE(cache.holdQuote(messageKey, {}), message);
        QCOMPARE(cache.objectCount(), 0);
        QVERIFY(env.requestedProfiles.isEmpty());
    }

    // Released objects wait among the last idle ones, so a list scrolled back finds its people
    // without a look-up; beyond those the longest idle goes. A held object never goes.
    void idleObjectsKeptThenDropped()
    {
        InfoTestEnvironment env;
        InfoCache cache(&env, &env);
        const int keys = InfoCache::kIdleKept + 10;
        std::vector<QPointer<UserInfo>> objects;
        for (int i = 0; i < keys; ++i)
            objects.emplace_back(cache.holdUser(keyHash(100 + i)));
        UserInfo *held = cache.holdUser(keyHash(100));
        QCOMPARE(held, objects[0].data());
        for (int i = 0; i < keys; ++i)
            cache.release(objects[size_t(i)]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The first key is still held once; of the others the last kIdleKept wait.
        QVERIFY(objects[0]);
        for (int i = 1; i < keys - InfoCache::kIdleKept; ++i)
            QVERIFY2(!objects[size_t(i)], qPrintable(QString::number(i)));
        for (int i = keys - InfoCache::kIdleKept; i < keys; ++i)
            QVERIFY2(objects[size_t(i)], qPrintable(QString::number(i)));
        QCOMPARE(cache.objectCount(), 1 + InfoCache::kIdleKept);

        const qsizetype asked = env.requestedProfiles.size();
        QCOMPARE(cache.holdUser(keyHash(100 + keys - 1)), objects[size_t(keys - 1)].data());
        QCOMPARE(env.requestedProfiles.size(), asked);
        QVERIFY(cache.holdUser(keyHash(101)) != nullptr);
        QCOMPARE(env.requestedProfiles.size(), asked + 1);
    }

    // A quote whose message is gone stays with its holders as it is; the next holder looks the
    // key up again and finds the message stored since.
    void goneMessageLookedUpAgain()
    {
        InfoTestEnvironment env;
        const Proto::Message quoted = message(5, 1700000000000, keyHash(1),
                                              ModelTestDatabase::kOwnKeyHash, QStringLiteral("q"));
        QVERIFY(env.store(DatabaseManager::PersistorMessages, records<Proto::Message>({quoted})));
        InfoCache cache(&env, &env);
        // The user's reply to it, naming it by its remote id.
        const QuotedMessage::Reply reply {QString(), ModelTestDatabase::kOwnKeyHash, keyHash(1)};
        const QString remoteId = QString::number(quoted.remoteMessageId());
        QPointer<MessageInfo> first = cache.holdQuote(remoteId, reply);
        QVERIFY(first->valid());
        QVERIFY(env.remove(DatabaseManager::PersistorMessages, records<Proto::Message>({quoted})));
        QVERIFY(!first->valid());
        QVERIFY(env.store(DatabaseManager::PersistorMessages, records<Proto::Message>({quoted})));
        MessageInfo *second = cache.holdQuote(remoteId, reply);
        QVERIFY(second != first);
        QVERIFY(second->valid());
        QCOMPARE(second->text(), QStringLiteral("q"));
        QVERIFY(first);
        cache.release(first);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(cache.objectCount(), 1);
    }

    // Objects made before a login, or over another account's database, are not handed out once
    // the database changed; their holders keep them.
    void databaseChangeMakesNewObjects()
    {
        InfoTestEnvironment account;
        QVERIFY(account.store(
            DatabaseManager::PersistorUsers,
            records<Proto::User>({publicProfile(1, keyHash(1), QStringLiteral("Ann"))})));
        LoginEnvironment env(account);
        InfoCache cache(&env, &account);
        QPointer<UserInfo> before = cache.holdUser(keyHash(1));
        QVERIFY(!before->valid());
        env.database = account.db();
        UserInfo *after = cache.holdUser(keyHash(1));
        QVERIFY(after != before);
        QVERIFY(after->valid());
        QCOMPARE(after->displayName(), QStringLiteral("Ann"));
        QCOMPARE(cache.holdUser(keyHash(1)), after);
        QVERIFY(before);
        cache.release(before);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!before);
    }

    // A handle holds the object of its key, moves its hold with the key and ends it as it goes.
    void handlesHoldWhileTheyLive()
    {
        InfoTestEnvironment env;
        InfoCache cache(&env, &env);
        auto first = std::make_unique<SharedUserInfo>();
        QSignalSpy changed(first.get(), &SharedUserInfo::infoChanged);
        first->setPkHash(keyHash(1));
        QVERIFY(!first->info());
        first->setCache(&cache);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(first->info()->pkHash(), keyHash(1));
        SharedUserInfo second;
        second.setCache(&cache);
        QVERIFY(second.info());
        QVERIFY(!second.info()->valid());
        second.setPkHash(standardAlphabet(keyHash(1)));
        QCOMPARE(second.info(), first->info());

        QPointer<UserInfo> shared = first->info();
        first->setPkHash(keyHash(2));
        QCOMPARE(changed.count(), 2);
        first.reset();
        second.setPkHash(QString());
        // Both holds of the first key ended: it waits idle, the second key's too.
        QCOMPARE(cache.objectCount(), 2);
        for (int i = 0; i < InfoCache::kIdleKept; ++i)
            cache.release(cache.holdUser(keyHash(200 + i)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shared);
        QCOMPARE(cache.objectCount(), InfoCache::kIdleKept);
    }
};

VORLANE_TEST_MAIN(InfoCacheTest)
#include "InfoCacheTest.moc"
