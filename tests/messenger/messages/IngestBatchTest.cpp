// A batch of fetched messages through the message manager of one process, its network aimed at a
// closed loopback port: what the account database holds afterwards (messages, their columns and
// full-text entries, delivered marks and receipts, the sender's last-seen time) and which writes
// the batch announces.
#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "app/account/AccountRegistrar.h"
#include "app/account/ServerOverrideAccount.h"
#include "attachments/FileManager.h"
#include "contacts/ChatManager.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/MessageRequestJson.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/FixtureKeys.h"
#include "support/TestMain.h"
#include "sync/SyncManager.h"

#include "proto/contact.qpb.h"
#include "proto/message.qpb.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using dwel::persistor::ConditionUtil;
using dwel::persistor::Persistor;
using dwel::persistor::QProtobufPersistObject;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kBatchPeer = QByteArrayLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
constexpr qint64 kFirstTime = 1700000000000;

} // namespace

class IngestBatchTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void batchIsMarkedDeliveredAndSeenOnce();
    void eachItemKeepsItsOwnEnvelope();
    void removedMessagesStayRemoved();

private:
    QList<vorlane::GetMessageResponse::Message> items(int count);

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<Account> m_account;
    std::unique_ptr<ServerOverrideAccount> m_server;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<vorlane::NetworkManager> m_net;
    std::unique_ptr<vorlane::SyncManager> m_sync;
    std::unique_ptr<vorlane::ContactManager> m_contacts;
    std::unique_ptr<vorlane::ChatManager> m_chats;
    std::unique_ptr<vorlane::FileManager> m_files;
    std::unique_ptr<vorlane::MessageManager> m_messages;
};

void IngestBatchTest::init()
{
    qputenv("VORLANE_NTP_HOST", "127.0.0.1");
    qputenv("VORLANE_NTP_PORT", "9");
    m_root = std::make_unique<QTemporaryDir>();
    m_account.reset(AccountRegistrar(m_root->path(), &fixturekeys::next).create());
    QVERIFY(m_account);
    m_server = std::make_unique<ServerOverrideAccount>(m_account.get(), u"http://127.0.0.1:9"_s);
    m_db = std::make_unique<DatabaseManager>(m_account->path(u"vorlane.sqlite"_s));
    m_net = std::make_unique<vorlane::NetworkManager>(m_server.get());
    m_net->api()->stopNetworkMonitor();
    m_sync = std::make_unique<vorlane::SyncManager>(nullptr, m_account.get(), m_db.get(),
                                                    m_net.get(), nullptr, false);
    m_contacts = std::make_unique<vorlane::ContactManager>(
        m_account.get(), m_db.get(), m_net.get(), m_net->cryptoEngine(), nullptr, m_sync.get());
    m_chats = std::make_unique<vorlane::ChatManager>(m_account.get(), m_db.get(), m_net.get(),
                                                     m_sync.get(), nullptr);
    m_files
        = std::make_unique<vorlane::FileManager>(m_account.get(), m_net.get(), m_db.get(), nullptr);
    m_messages = std::make_unique<vorlane::MessageManager>(m_account.get(), m_db.get(), m_net.get(),
                                                           m_files.get(), m_chats.get(),
                                                           m_contacts.get(), m_sync.get());
}

void IngestBatchTest::cleanup()
{
    m_messages.reset();
    m_files.reset();
    m_chats.reset();
    m_contacts.reset();
    m_sync.reset();
    m_net.reset();
    m_db.reset();
    m_server.reset();
    m_account.reset();
    m_root.reset();
}

// Items from one peer, sent one millisecond apart, sealed for this account.
QList<vorlane::GetMessageResponse::Message> IngestBatchTest::items(int count)
{
    QList<vorlane::GetMessageResponse::Message> list;
    for (int i = 0; i < count; ++i) {
        Proto::Message message;
        message.setMessageId(kFirstTime + i);
        message.setTime(kFirstTime + i);
        message.setText(u"Item %1 about kestrel"_s.arg(i));
        vorlane::GetMessageResponse::Message item;
        item.type = u"message"_s;
        item.from = kBatchPeer;
        item.message = m_net->cryptoEngine()->rsaEncryptAndPack(
            vorlane::MessageRequestJson::packMessage(message, nullptr, {}, i),
            m_net->cryptoEngine()->pkHash());
        list.append(item);
    }
    return list;
}

// Every message is stored once and marked delivered in its row's column as in its record, with one
// receipt each and its full-text entry intact; the sender's last-seen time is written once for the
// batch, the latest item's. The same batch again changes nothing.
void IngestBatchTest::batchIsMarkedDeliveredAndSeenOnce()
{
    constexpr int count = 5;
    const auto batch = items(count);
    QSignalSpy contactUpdates(m_db->wcontacts().data(), &Persistor::updated);
    m_messages->processMessages(batch, false);

    const auto messages = m_db->wmessages()->load();
    QCOMPARE(messages.size(), count);
    for (const auto &row : messages)
        QCOMPARE(QProtobufPersistObject::cast<Proto::Message>(row)->status(), u"delivered"_s);
    QCOMPARE(m_db->wmessages()->loadCount(
                 ConditionUtil::make(u"status"_s, u"delivered"_s, ConditionUtil::Equal)),
             count);
    QCOMPARE(m_db->wmessages()->load(m_db->wmessages()->makeMatchCondition(u"kestrel"_s)).size(),
             count);
    QCOMPARE(m_db->wmessages()->load(m_db->wmessages()->makeMatchCondition(u"Item 3"_s)).size(), 1);
    QCOMPARE(m_db->wsignalMessages()->loadCount(), count);

    QCOMPARE(contactUpdates.count(), 1);
    const auto contact = QProtobufPersistObject::cast<Proto::Contact>(
        m_db->wcontacts()->loadByUnique(u"pkHash"_s, QString::fromLatin1(kBatchPeer)));
    QVERIFY(contact);
    QCOMPARE(contact->lastSeen(), kFirstTime + count - 1);
    QCOMPARE(m_db->wcontacts()->loadCount(
                 ConditionUtil::make(u"lastSeen"_s, kFirstTime + count - 1, ConditionUtil::Equal)),
             1);

    m_messages->processMessages(batch, false);
    QCOMPARE(m_db->wmessages()->loadCount(), count);
    QCOMPARE(m_db->wsignalMessages()->loadCount(), count);
    QCOMPARE(contactUpdates.count(), 1);
}

// The batch's envelopes are opened before its items are read: items that open nothing (a sender
// that is no key hash, a group not stored, a broken envelope) stand between stored ones, and each
// stored message still carries its own text and nothing else is written.
void IngestBatchTest::eachItemKeepsItsOwnEnvelope()
{
    auto batch = items(4);
    batch[1].from = "not a key hash";
    batch[2].groupudid = u"{group-not-stored}"_s;
    batch[3].message = QByteArray(300, 'x');
    batch.append(items(6).mid(4));
    batch.last().from = kBatchPeer;
    m_messages->processMessages(batch, false);

    QStringList texts;
    for (const auto &row : m_db->wmessages()->load())
        texts << QProtobufPersistObject::cast<Proto::Message>(row)->text();
    texts.sort();
    QCOMPARE(texts,
             (QStringList {u"Item 0 about kestrel"_s, u"Item 4 about kestrel"_s,
                           u"Item 5 about kestrel"_s}));
    QCOMPARE(m_db->wsignalMessages()->loadCount(), 3);
}

// Messages the user removed, here only or for everyone, do not come back when the server hands
// them over again (an overlapping fetch, the fetch from the start after a restart), nor does the
// user's own message, whose copy comes back as an outgoing item filed under its receiver.
void IngestBatchTest::removedMessagesStayRemoved()
{
    auto batch = items(3);
    batch[2].outgoing = true;
    m_messages->processMessages(batch, false);
    QHash<QString, qint64> ids;
    for (const auto &row : m_db->wmessages()->load()) {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(row);
        ids.insert(message->text(), message->messageId());
    }
    QCOMPARE(ids.size(), 3);
    m_messages->removeMessages({ids.value(u"Item 0 about kestrel"_s)}, false);
    m_messages->removeMessages({ids.value(u"Item 2 about kestrel"_s)}, true);
    QCOMPARE(m_db->wmessages()->loadCount(), 1);

    for (int again = 0; again < 2; ++again)
        m_messages->processMessages(batch, false);
    const auto rows = m_db->wmessages()->load();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(QProtobufPersistObject::cast<Proto::Message>(rows.first())->text(),
             u"Item 1 about kestrel"_s);
}

VORLANE_TEST_MAIN(IngestBatchTest)
#include "IngestBatchTest.moc"
