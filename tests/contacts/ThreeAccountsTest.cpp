// Three accounts in whole messengers against the stand-in server behind nginx with nchan: a
// contact link and a friend request make A and B friends who see each other's profiles; keys the
// server files under the wrong hash are refused; a block stops messages; malformed links import
// nothing; paging stops when the server keeps answering the same page.
#include "../messenger/messages/MessengerFixture.h"

#include "api/NetworkManager.h"
#include "api/StandInServer.h"
#include "attachments/avatars/AvatarStorage.h"
#include "contacts/ChatManager.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "groups/support/SupportManager.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SendMessageData.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "sync/SyncManager.h"

#include "proto/contact.qpb.h"
#include "proto/friendrequest.qpb.h"
#include "proto/message.qpb.h"
#include "proto/user.qpb.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using vorlane::ContactManager;

namespace {

// The limit of a single wait. The polling waits end as soon as their condition holds, so the full
// time is spent only on a failure.
constexpr int kTimeoutMs = 30000;

// Reads a whole table into copies of its records. Rows that do not cast to T are left out, and an
// empty table gives an empty list.
template<typename T>
QList<T> rows(const dwel::persistor::PersistorPtr &persistor)
{
    QList<T> out;
    for (const auto &row : persistor->load({}, {}, -1, -1))
        if (const auto record = QProtobufPersistObject::cast<T>(row))
            out.append(*record);
    return out;
}

// The record is copied out, so the result stays valid after the loaded row is gone. No row gives
// nullopt, which lets callers poll until the contact appears.
std::optional<Proto::Contact> contactOf(vorlane::Messenger *m, const QString &pkHash)
{
    const auto row = QProtobufPersistObject::cast<Proto::Contact>(
        m->db()->contacts()->loadByUnique(QStringLiteral("pkHash"), pkHash));
    return row ? std::optional<Proto::Contact>(*row) : std::nullopt;
}

// Looks at both ends of a request, so one helper serves both accounts: for B's request to A,
// requestWith(a, bHash) matches the inviter and requestWith(b, aHash) the receiver. The first
// match is returned.
std::optional<Proto::FriendRequest> requestWith(vorlane::Messenger *m, const QString &pkHash)
{
    for (const auto &row : rows<Proto::FriendRequest>(m->db()->friendRequests()))
        if (row.inviterPkHash() == pkHash || row.receiverPkHash() == pkHash)
            return row;
    return std::nullopt;
}

// Returns the ids of the messages in the sender's own database, which statusOf takes to follow
// them. The data is a local, so its address is good only until this function returns.
QList<quint64> send(vorlane::Messenger *messenger, const QString &to, const QString &text)
{
    vorlane::SendMessageData data;
    auto *content = new vorlane::MessageContent(&data);
    content->setText(text);
    data.setContent(content);
    data.setReceivers({vorlane::PeerData {vorlane::PeerData::PeerTypeUser, to}});
    return messenger->messages()->sendMessage(&data);
}

// An unknown id gives an empty string, which equals no expected status, so a polling caller just
// goes on waiting.
QString statusOf(vorlane::Messenger *m, quint64 id)
{
    const auto message = QProtobufPersistObject::cast<Proto::Message>(
        m->db()->messages()->loadById(QString::number(id)));
    return message ? message->status() : QString();
}

} // namespace

// The three accounts and the server live through all test functions, which run in the order they
// are declared. Later ones build on earlier ones: the avatar test expects the name Ann from the
// first, and the block test sends between the friends made there. What a test changes in the
// server's configuration it sets back at its end.
class ThreeAccountsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        // The servers have to run first, because each fixture is built from them and starts
        // against them.
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        // Goes over the addresses of the members, so that each pointer is filled in place.
        for (auto *fixture : {&m_a, &m_b, &m_c}) {
            *fixture = std::make_unique<MessengerFixture>(m_servers);
            QVERIFY((*fixture)->isValid());
            QVERIFY((*fixture)->start());
        }
    }

    void cleanupTestCase()
    {
        // The messengers end while the servers are still up.
        m_a.reset();
        m_b.reset();
        m_c.reset();
    }

    void friendsThroughALinkAndARequest()
    {
        vorlane::Messenger *a = m_a->messenger();
        vorlane::Messenger *b = m_b->messenger();
        const QString aHash = m_a->pkHash();
        const QString bHash = m_b->pkHash();
        // Profile and account name are set before the link is made, as the card read from the link
        // has to say Ann.
        a->contacts()->sendMyProfile(QStringLiteral("Ann"), QStringLiteral("Acme"),
                                     QStringLiteral("CTO"), QString());
        b->contacts()->sendMyProfile(QStringLiteral("Bob"), QString(), QString(), QString());
        a->account()->setUserName(QStringLiteral("Ann"));

        const QString link = a->contacts()->selfContactLink();
        QVERIFY(b->contacts()->validateLink(link));
        const vorlane::ContactImportCard card = b->contacts()->linkInfo(link);
        QCOMPARE(QString::fromLatin1(card.pkHash), aHash);
        QCOMPARE(card.name, QStringLiteral("Ann"));
        // Still new at this point: checking the link and reading its card must not import
        // anything.
        QVERIFY(b->contacts()->isNewContact(aHash));
        QVERIFY(b->contacts()->importContact(link));
        // The contact is there at once, while the key comes from the server and is waited for. The
        // request is sent only after that, since its text is sealed for Ann.
        QVERIFY(contactOf(b, aHash));
        QVERIFY(QTest::qWaitFor(
            [&] { return b->net()->cryptoEngine()->isHavePubkey(aHash.toLatin1()); }, kTimeoutMs));

        b->contacts()->sendFriendRequest(aHash, QStringLiteral("Hi Ann, it's Bob"));
        // The condition reads the database anew on each round, and qWaitFor runs the event loop in
        // between, so the messengers can work.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto request = requestWith(a, bHash);
                return request && request->status() == QLatin1String("pending");
            },
            kTimeoutMs));
        const auto incoming = requestWith(a, bHash);
        QCOMPARE(incoming->inviterPkHash(), bHash);
        QCOMPARE(incoming->receiverPkHash(), aHash);
        QCOMPARE(incoming->inviteMessage(), QStringLiteral("Hi Ann, it's Bob"));
        // The count of new requests is waited for separately, as it need not change at the same
        // moment as the row.
        QVERIFY(
            QTest::qWaitFor([&] { return a->contacts()->newRequestsCount() == 1; }, kTimeoutMs));
        // The sender keeps the text it wrote, not the sealed form.
        QVERIFY(QTest::qWaitFor([&] { return requestWith(b, aHash).has_value(); }, kTimeoutMs));
        QCOMPARE(requestWith(b, aHash)->inviteMessage(), QStringLiteral("Hi Ann, it's Bob"));

        a->contacts()->replyToFriendRequest(bHash, QStringLiteral("accept"));
        // B makes no call after the reply, so its row can reach "accepted" only through what the
        // server passes on. The word sent is "accept", the stored status "accepted".
        for (const auto &side : {std::pair {a, bHash}, std::pair {b, aHash}})
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const auto request = requestWith(side.first, side.second);
                    return request && request->status() == QLatin1String("accepted");
                },
                kTimeoutMs));
        // Only A is waited for here: B has had its contact since the import of the link.
        QVERIFY(QTest::qWaitFor([&] { return contactOf(a, bHash).has_value(); }, kTimeoutMs));
        QVERIFY(
            QTest::qWaitFor([&] { return a->contacts()->newRequestsCount() == 0; }, kTimeoutMs));

        // The friend request carries each side's name into the new contact.
        QCOMPARE(contactOf(a, bHash)->name(), QStringLiteral("Bob"));
        QCOMPARE(contactOf(b, aHash)->name(), QStringLiteral("Ann"));

        // Each sees the other's profile, in the contact and in the users row.
        a->contacts()->loadProfile(bHash);
        // The form for one hash and the form for a list are both used, one on each side.
        b->contacts()->loadProfiles(QStringList {aHash});
        QTRY_COMPARE_WITH_TIMEOUT(contactOf(b, aHash)->organization(), QStringLiteral("Acme"),
                                  kTimeoutMs);
        // Not waited for: once the organization is there, the position has to be there too.
        QCOMPARE(contactOf(b, aHash)->position(), QStringLiteral("CTO"));
        // The lambda is called inside the macro's argument, so every retry reads the users table
        // again and not one old result.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto users = rows<Proto::User>(a->db()->users());
                return std::any_of(users.cbegin(), users.cend(), [&](const Proto::User &u) {
                    return u.pkHash() == bHash && u.name() == QLatin1String("Bob");
                });
            }(),
            kTimeoutMs);
    }

    // Two accounts made at the same time each read the other's profile before either named
    // themselves, and no profile push tells strangers of a new name. Once a request between them
    // is accepted, each shows the other by name, with no restart and no profile asked by hand.
    void acceptedRequestRefreshesProfiles()
    {
        // Fresh accounts, because A and B already have names and know each other's profiles.
        MessengerFixture dora(m_servers);
        MessengerFixture emil(m_servers);
        QVERIFY(dora.isValid() && dora.start());
        QVERIFY(emil.isValid() && emil.start());
        vorlane::Messenger *d = dora.messenger();
        vorlane::Messenger *e = emil.messenger();
        const QString dHash = dora.pkHash();
        const QString eHash = emil.pkHash();
        // A missing row gives an empty name, so waiting for "Unknown contact" also proves that a
        // row was stored.
        const auto userName = [](vorlane::Messenger *m, const QString &pkHash) {
            const auto user = QProtobufPersistObject::cast<Proto::User>(
                m->db()->users()->loadByUnique(QStringLiteral("pkHash"), pkHash));
            return user ? user->name() : QString();
        };
        // The load of a login that met the other account just made.
        d->contacts()->loadProfiles(false);
        e->contacts()->loadProfiles(false);
        // The nameless profile has to be stored on both sides before the names are set. Otherwise
        // this first load could bring the names, and the end of the test would prove nothing about
        // the refresh.
        QTRY_COMPARE_WITH_TIMEOUT(userName(d, eHash), QStringLiteral("Unknown contact"),
                                  kTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(userName(e, dHash), QStringLiteral("Unknown contact"),
                                  kTimeoutMs);
        // Taken before the changes, so that the count below leaves out earlier profile updates,
        // such as those of Ann and Bob.
        const int named = lastRecordedSeq(m_servers);
        d->account()->setUserName(QStringLiteral("Dora"));
        d->contacts()->sendMyProfile(QStringLiteral("Dora"), QString(), QString(), QString());
        e->contacts()->sendMyProfile(QStringLiteral("Emil"), QString(), QString(), QString());
        // One PATCH from each account. After both, the server has been sent the new names before
        // the request that should make the accounts load them.
        QTRY_COMPARE_WITH_TIMEOUT(
            int(recordedRequests(m_servers, QStringLiteral("/api/v3/users/me"),
                                 QStringLiteral("PATCH"), named)
                    .size()),
            2, kTimeoutMs);

        // Emil adds Dora by her link, then asks; Dora accepts.
        QVERIFY(e->contacts()->importContact(d->contacts()->selfContactLink()));
        QVERIFY(QTest::qWaitFor(
            [&] { return e->net()->cryptoEngine()->isHavePubkey(dHash.toLatin1()); }, kTimeoutMs));
        e->contacts()->sendFriendRequest(dHash, QStringLiteral("Hi Dora"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto request = requestWith(d, eHash);
                return request && request->status() == QLatin1String("pending");
            },
            kTimeoutMs));
        d->contacts()->replyToFriendRequest(eHash, QStringLiteral("accept"));
        // The names are read from the users rows, the same ones that held "Unknown contact" above.
        QTRY_COMPARE_WITH_TIMEOUT(userName(d, eHash), QStringLiteral("Emil"), kTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(userName(e, dHash), QStringLiteral("Dora"), kTimeoutMs);
    }

    void ownAvatarIsPublished()
    {
        vorlane::Messenger *a = m_a->messenger();
        vorlane::Messenger *b = m_b->messenger();
        const QString aHash = m_a->pkHash();
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("me.png"));
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::darkRed);
        QVERIFY(image.save(source));
        AvatarStorage *avatars = a->avatarStorage();
        avatars->saveImage(aHash, source, false, false);
        // The spy is in place before the upload starts, so the signal cannot be missed. Its first
        // argument is the uuid of the uploaded file.
        QSignalSpy uploaded(avatars, &AvatarStorage::ownAvatarUploaded);
        avatars->uploadImage(aHash);
        QVERIFY(uploaded.wait(kTimeoutMs));
        const QString fileUuid = uploaded.first().first().toString();
        QVERIFY(!fileUuid.isEmpty());
        // The profile others load names the uploaded file; the name stays.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Asked again on every round: an answer given before the server had the new avatar
                // would otherwise be the last one. An answer may also come after the pause, and
                // then the next round finds it.
                b->contacts()->loadProfile(aHash);
                QTest::qWait(200);
                const auto users = rows<Proto::User>(b->db()->users());
                return std::any_of(users.cbegin(), users.cend(), [&](const Proto::User &u) {
                    return u.pkHash() == aHash && u.avatar() == fileUuid
                        && u.name() == QLatin1String("Ann");
                });
            }(),
            kTimeoutMs);
    }

    // Each value would change the request if it were put into an address as it is: ".." climbs, a
    // slash adds a component, a question mark starts a query, and an empty one names no file. The
    // last row tests the length with 65 plain letters.
    void hostileAvatarUuidsAreRefused_data()
    {
        QTest::addColumn<QString>("fileUuid");
        QTest::newRow("path") << "../../api/v1/users";
        QTest::newRow("two components") << "abc/def";
        QTest::newRow("query") << "abc?x=1";
        QTest::newRow("empty") << "";
        QTest::newRow("too long") << QString(65, QLatin1Char('a'));
    }

    void hostileAvatarUuidsAreRefused()
    {
        QFETCH(QString, fileUuid);
        vorlane::Messenger *c = m_c->messenger();
        LogCapture log;
        // The hash belongs to a real account, so only the uuid can be the reason for the refusal.
        // Both log checks follow without a wait, so the refusal has to happen within the call.
        c->contacts()->saveContactAvatar(m_a->pkHash(), fileUuid);
        QVERIFY(log.contains(QStringLiteral("Refused file uuid")));
        QVERIFY(!log.contains(QStringLiteral("downloadImage")));
    }

    void managersReachEachOther()
    {
        vorlane::Messenger *a = m_a->messenger();
        // A chat that meets an unknown sender gets the sender's profile loaded.
        const QString stranger
            = createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString();
        // The signal is emitted by the test itself, which checks the connection between the
        // managers and not the chat that would raise it. The account was just created, so its row
        // in A's users has to come from this request.
        emit a->chats()->profileWanted(stranger);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto users = rows<Proto::User>(a->db()->users());
                return std::any_of(users.cbegin(), users.cend(),
                                   [&](const Proto::User &u) { return u.pkHash() == stranger; });
            }(),
            kTimeoutMs);

        // A wiped linked device forgets its support group.
        const QPointer<vorlane::Peer> before = a->support()->supportGroup();
        emit a->sync()->slaveDataCleared();
        // The QPointer turns null if the old group is deleted, so a new object at the same address
        // is not taken for the old one.
        QVERIFY(a->support()->supportGroup() != before.data());
        QVERIFY(a->support()->supportGroup()->peerId().isEmpty());
    }

    void forgedKeysAreRefused()
    {
        vorlane::Messenger *a = m_a->messenger();
        const QString cHash = m_c->pkHash();
        // The server files B's real key under C's hash.
        QString bKey;
        const QJsonArray users = controlCall(m_servers.serverUrl(), "GET", QStringLiteral("/users"))
                                     .object()
                                     .value(QStringLiteral("users"))
                                     .toArray();
        for (const QJsonValue &user : users) {
            // The user list of the server's control interface supplies B's key in the form the
            // server hands out.
            if (user[QStringLiteral("pk_hash")].toString() == m_b->pkHash())
                bKey = user[QStringLiteral("public_key")].toString();
        }
        QVERIFY(!bKey.isEmpty());
        // The forged entry is a genuine key, so it can be refused only because it does not belong
        // to the hash it is filed under.
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("forged_pubkeys"), QJsonObject {{cHash, bKey}}}});
        const QString pubkeys = a->account()->path(QStringLiteral("pubkeys"));
        const QStringList before = QDir(pubkeys).entryList(QDir::Files);

        QSignalSpy missing(a->contacts(), &ContactManager::pubKeyNotExists);
        QSignalSpy saved(a->contacts(), &ContactManager::pubKeysSaved);
        QVERIFY(a->contacts()->getPubkeys({cHash.toLatin1()}));
        QVERIFY(saved.wait(kTimeoutMs));
        // The signal comes even when nothing was filed; its argument is the set of hashes whose
        // keys were saved, here empty.
        QVERIFY(saved.first().first().value<QSet<QByteArray>>().isEmpty());
        QCOMPARE(missing.count(), 1);
        QVERIFY(!a->net()->cryptoEngine()->isHavePubkey(cHash.toLatin1()));
        // Asked once and refused: a lone hash is not asked again.
        QVERIFY(!a->contacts()->getPubkeys({cHash.toLatin1()}));

        // The same key inside a profile is not filed either; the profile itself is kept.
        a->contacts()->parseProfileData(
            {QVariantMap {{QStringLiteral("fingerprint"), cHash},
                          {QStringLiteral("name"), QStringLiteral("Carl")},
                          {QStringLiteral("public_key"), bKey}}},
            false);
        QVERIFY(!a->net()->cryptoEngine()->isHavePubkey(cHash.toLatin1()));
        // The listing taken before the request shows that neither way left a key file behind.
        QCOMPARE(QDir(pubkeys).entryList(QDir::Files), before);
        const auto stored = rows<Proto::User>(a->db()->users());
        QVERIFY(std::any_of(stored.cbegin(), stored.cend(),
                            [&](const Proto::User &u) { return u.pkHash() == cHash; }));
        // The server is shared, so the forged entry is removed for the tests that follow.
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("forged_pubkeys"), QJsonObject {}}});
    }

    // The own key is at hand without a request; a hash the server's answer leaves out is not
    // taken for one without a key: a later request asks for it again and gets it.
    void ownAndOmittedHashes()
    {
        vorlane::Messenger *c = m_c->messenger();
        ContactManager *contacts = c->contacts();
        QSignalSpy saved(contacts, &ContactManager::pubKeysSaved);
        QSignalSpy missing(contacts, &ContactManager::pubKeyNotExists);
        // The own hash is tried twice, as the engine gives it and as the fixture does. Both calls
        // return true although nothing is fetched.
        QVERIFY(contacts->getPubkeys({c->net()->cryptoEngine()->pkHash()}));
        QVERIFY(contacts->getPubkeys({m_c->pkHash().toLatin1()}));
        // A signal that must not come cannot be polled for, so the test gives it half a second.
        QTest::qWait(500);
        QVERIFY(saved.isEmpty());

        const QString aHash = m_a->pkHash();
        // With the stored keys gone, the next call for A's hash has to ask the server.
        c->net()->cryptoEngine()->deletePubkeys();
        QVERIFY(!c->net()->cryptoEngine()->isHavePubkey(aHash.toLatin1()));
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("omitted_pubkeys"), QJsonArray {aHash}}});
        QVERIFY(contacts->getPubkeys({aHash.toLatin1()}));
        QVERIFY(saved.wait(kTimeoutMs));
        // takeFirst() empties the spy, so the wait after the next request sees that request's
        // signal and not this one.
        QVERIFY(saved.takeFirst().first().value<QSet<QByteArray>>().isEmpty());
        // This separates an omitted hash from a refused one: the forged key above raised
        // pubKeyNotExists once, and a second request for it returned false.
        QVERIFY(missing.isEmpty());
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("omitted_pubkeys"), QJsonArray {}}});
        // True again, since the omission did not count as an answer.
        QVERIFY(contacts->getPubkeys({aHash.toLatin1()}));
        QVERIFY(saved.wait(kTimeoutMs));
        QCOMPARE(saved.takeFirst().first().value<QSet<QByteArray>>(),
                 QSet<QByteArray> {aHash.toLatin1()});
        QVERIFY(c->net()->cryptoEngine()->isHavePubkey(aHash.toLatin1()));
    }

    // A bad fingerprint drops the whole profile. A bad avatar drops only the avatar, so the row is
    // stored with an empty one. The uuid row shows that a proper avatar passes unchanged.
    void hostileProfilesNameNoFile_data()
    {
        QTest::addColumn<QString>("fingerprint");
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("storedAvatar");
        const QString hash = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
        QTest::newRow("path as fingerprint") << "../../outside"
                                             << "" << false << "";
        // Four Base64 characters hold 4 x 6 = 24 bits, so this is valid Base64 of the wrong
        // length.
        QTest::newRow("fingerprint of three bytes") << "AAAA"
                                                    << "" << false << "";
        QTest::newRow("file URL as avatar") << hash << "file:///etc/passwd" << true << "";
        QTest::newRow("path as avatar") << hash << "../../avatars/x" << true << "";
        QTest::newRow("uuid avatar") << hash << "0b9d9a4e-1c7f-4a51-9f0e-0a5c2d1e8f73" << true
                                     << "0b9d9a4e-1c7f-4a51-9f0e-0a5c2d1e8f73";
    }

    void hostileProfilesNameNoFile()
    {
        QFETCH(QString, fingerprint);
        QFETCH(QString, avatar);
        QFETCH(bool, stored);
        QFETCH(QString, storedAvatar);
        vorlane::Messenger *c = m_c->messenger();
        const int before = rows<Proto::User>(c->db()->users()).size();
        c->contacts()->parseProfileData({QVariantMap {{QStringLiteral("fingerprint"), fingerprint},
                                                      {QStringLiteral("name"), QStringLiteral("x")},
                                                      {QStringLiteral("avatar"), avatar}}},
                                        false);
        const auto users = rows<Proto::User>(c->db()->users());
        // Looked up by hash and not by a grown count, because the rows with a good fingerprint all
        // use this one and share a database.
        const auto user = std::find_if(users.cbegin(), users.cend(), [](const Proto::User &u) {
            return u.pkHash() == QLatin1String("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
        });
        if (!stored) {
            // Nothing may be stored under any hash, so the whole table is counted.
            QCOMPARE(users.size(), before);
            return;
        }
        QVERIFY(user != users.cend());
        QCOMPARE(user->avatar(), storedAvatar);
    }

    // Each row gets one step further before it fails: characters outside the alphabet, then Base64
    // whose content is no JSON, then JSON without "fing", then a "fing" of 3 bytes in place of 32.
    void malformedLinksImportNothing_data()
    {
        QTest::addColumn<QString>("card");
        QTest::newRow("bad Base64") << "!!!*";
        QTest::newRow("not JSON") << QString::fromLatin1(QByteArray("hello").toBase64());
        QTest::newRow("no fing") << QString::fromLatin1(
            QByteArray(R"({"name":"x","org":"","post":""})")
                .toBase64(QByteArray::Base64UrlEncoding));
        QTest::newRow("fing not 32 bytes")
            << QString::fromLatin1(QByteArray(R"({"fing":"AAAA","name":"x","org":"","post":""})")
                                       .toBase64(QByteArray::Base64UrlEncoding));
    }

    void malformedLinksImportNothing()
    {
        QFETCH(QString, card);
        vorlane::Messenger *c = m_c->messenger();
        const int contacts = rows<Proto::Contact>(c->db()->contacts()).size();
        QVERIFY(!c->contacts()->importContact(QStringLiteral("tavrel://importContact?contact=")
                                              + card));
        QCOMPARE(rows<Proto::Contact>(c->db()->contacts()).size(), contacts);
        // The account's own link imports nothing either.
        QVERIFY(!c->contacts()->importContact(c->contacts()->selfContactLink()));
        QCOMPARE(rows<Proto::Contact>(c->db()->contacts()).size(), contacts);
    }

    void aBlockStopsMessages()
    {
        vorlane::Messenger *a = m_a->messenger();
        vorlane::Messenger *b = m_b->messenger();
        const QString aHash = m_a->pkHash();
        const QString bHash = m_b->pkHash();
        QSignalSpy changed(b->contacts(), &ContactManager::blocklistChanged);
        b->contacts()->blockUser(aHash);
        // The message is sent only once the block shows in B's list, so that it does not overtake
        // the block.
        QVERIFY(QTest::qWaitFor([&] { return b->contacts()->blocklist().contains(aHash); },
                                kTimeoutMs));
        const QList<quint64> refused = send(a, bHash, QStringLiteral("are you there?"));
        // The message gets an id although the server will refuse it; the refusal shows only later,
        // in its status.
        QCOMPARE(refused.size(), 1);
        // Refused by the server's rule: the message shows as failed, and the queue goes on.
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(a, refused.first()), QStringLiteral("error"),
                                  kTimeoutMs);

        b->contacts()->unblockUser(aHash);
        // The list has to be empty again, as A was the only one blocked.
        QVERIFY(QTest::qWaitFor([&] { return b->contacts()->blocklist().isEmpty(); }, kTimeoutMs));
        // A second message over the same path, which shows that the failed one does not hold up
        // those after it.
        const QList<quint64> sent = send(a, bHash, QStringLiteral("hello again"));
        QVERIFY(QTest::qWaitFor([&] { return statusOf(a, sent.first()) == QLatin1String("sent"); },
                                kTimeoutMs));
    }

    void pagingStopsWhenTheServerRepeatsItself()
    {
        vorlane::Messenger *c = m_c->messenger();
        // A full first page of blocks, then a server that answers it for every page.
        QJsonArray hashes;
        // Exactly one full page. Only a full page gives reason to ask for another, which is where
        // the repeated answer comes in.
        for (int i = 0; i < ContactManager::kPageSize; ++i)
            hashes.append(createServerUser(m_servers).value(QStringLiteral("pk_hash")));
        QSignalSpy changed(c->contacts(), &ContactManager::blocklistChanged);
        // Set before the first block, so that no page is answered in the normal way.
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("stuck_paging"), true}});
        LogCapture log;
        for (const QJsonValue &hash : hashes)
            c->contacts()->blockUser(hash.toString());
        // Twice the usual time, because each of the blocks is a call of its own.
        QVERIFY(QTest::qWaitFor(
            [&] { return c->contacts()->blocklist().size() == ContactManager::kPageSize; },
            kTimeoutMs * 2));
        QVERIFY(QTest::qWaitFor([&] { return log.contains(QStringLiteral("Paging stopped")); },
                                kTimeoutMs));
        // A client that kept following the repeated page would log this line again and again.
        QCOMPARE(log.matching(QStringLiteral("onBlockPage")).size(), 1);
        // The server echoes the "from" asked: its repeated page adds nothing.
        QCOMPARE(c->contacts()->blocklist().size(), ContactManager::kPageSize);
        // The friend list of the same server: one page, then it stops.
        log.clear();
        // The friend list needs an entry before it is loaded, so B's request has to arrive at C
        // first.
        m_b->messenger()->contacts()->sendFriendRequest(m_c->pkHash(), QStringLiteral("hi"));
        QTRY_VERIFY_WITH_TIMEOUT(requestWith(c, m_b->pkHash()).has_value(), kTimeoutMs);
        c->contacts()->loadFriendsRequest(false, ContactManager::kPageSize);
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Paging stopped")), kTimeoutMs);
        // The pause gives further pages time to show up; without it the count of one could be
        // taken too early.
        QTest::qWait(500);
        QCOMPARE(log.matching(QStringLiteral("GetFriendListRequest result")).size(), 1);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("stuck_paging"), false}});
    }

private:
    // Declared before the accounts and so destroyed after them, since they are built from it.
    EventServers m_servers;
    std::unique_ptr<MessengerFixture> m_a;
    std::unique_ptr<MessengerFixture> m_b;
    std::unique_ptr<MessengerFixture> m_c;
};

VORLANE_GUI_TEST_MAIN(ThreeAccountsTest)
#include "ThreeAccountsTest.moc"
