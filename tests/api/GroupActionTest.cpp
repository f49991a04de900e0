// The group action message: its service-message JSON, and the sealed text opened by the
// stand-in server's independent crypto with the group's private key.
#include "GroupKeyFixture.h"

#include "api/GroupActionSignalMessage.h"
#include "crypto/packet/MessagePacket.h"
#include "support/TestMain.h"

#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace vorlane;

namespace {

// Builds a group action message from fixed values and checks it in two forms: the plain JSON from
// toJson() and the sealed text from encryptedString(). initTestCase() creates a key pair and
// stores its public half in the fake environment under kActionGroup; that environment also
// supplies the time and counts key lookups. Sealed text is opened with the private half and must
// contain the same document that toJson() gives for the same index.
const QString kActor = QStringLiteral("qI4ZPX7wYK0bd7QeJ2XkqvGMvbbq1hrdPYG4xgmM7sA=");
const QString kTarget = QStringLiteral("BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA=");
const QString kActionGroup = QStringLiteral("{6f1c2a4e-8d0b-4c3a-9e7f-1a2b3c4d5e6f}");

} // namespace

// Needed for the enumeration to be a column type in addColumn and QFETCH; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(GroupActionContent::Actions)

class GroupActionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serviceMessageJson_data();
    void serviceMessageJson();
    void sealedForGroupKey_data();
    void sealedForGroupKey();
    void noKeyGivesEmptyText_data();
    void noKeyGivesEmptyText();

private:
    GroupActionSignalMessage message(GroupActionContent::Actions action) const;

    // Declared before m_environment, which is given its address, so the engine is destroyed last.
    CryptoEngine m_engine;
    GroupKeyFixture m_groupKey;
    std::shared_ptr<FakeGroupEnvironment> m_environment;
};

// A failure here makes Qt Test skip the test functions, so they can rely on the key pair and the
// environment being there.
void GroupActionTest::initTestCase()
{
    QString error;
    QVERIFY2(m_groupKey.create(&error), qPrintable(error));
    m_environment = std::make_shared<FakeGroupEnvironment>(&m_engine);
    m_environment->storedKeys.insert(kActionGroup, m_groupKey.publicKeyText());
}

GroupActionSignalMessage GroupActionTest::message(GroupActionContent::Actions action) const
{
    GroupActionSignalMessage value;
    value.action = action;
    value.actor = kActor;
    // The quotes must survive two levels of escaping, as the body is JSON text inside a JSON
    // string.
    value.actorName = QStringLiteral("Ann \"A\" <ann>");
    value.target = kTarget;
    value.groupUuid = kActionGroup;
    // Not among the keys expected in the body, so the exact comparison there also shows that the
    // invitation stays out of it.
    value.invitation = QStringLiteral("aW52aXRhdGlvbg==");
    value.environment = m_environment;
    return value;
}

void GroupActionTest::serviceMessageJson_data()
{
    QTest::addColumn<GroupActionContent::Actions>("action");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("invite, first") << GroupActionContent::Invite << 0 << QStringLiteral("invite");
    QTest::newRow("remove, third") << GroupActionContent::Remove << 2 << QStringLiteral("remove");
    QTest::newRow("leave") << GroupActionContent::Leave << 1 << QStringLiteral("leave");
    QTest::newRow("transfer") << GroupActionContent::TransferOwnership << 0
                              << QStringLiteral("transfer_ownership");
    // A value with no name still gives a complete message, with an empty action text.
    QTest::newRow("outside the enumeration")
        << static_cast<GroupActionContent::Actions>(7) << 0 << QString();
}

void GroupActionTest::serviceMessageJson()
{
    QFETCH(GroupActionContent::Actions, action);
    QFETCH(int, index);
    QFETCH(QString, text);
    const QJsonObject root = message(action).toJson(index).object();
    QCOMPARE(root.value(QLatin1String("requestId")), QJsonValue(0));
    const QJsonObject request = root.value(QLatin1String("request")).toObject();
    // The seven keys are the six checked next and "body"; an additional key would fail here.
    QCOMPARE(request.keys().size(), 7);
    QCOMPARE(request.value(QLatin1String("systemType")), QJsonValue(9));
    QCOMPARE(request.value(QLatin1String("expirationInterval")), QJsonValue(-1));
    QCOMPARE(request.value(QLatin1String("replymessageid")), QJsonValue(0));
    QCOMPARE(request.value(QLatin1String("requestType")), QJsonValue(QStringLiteral("message")));
    // The index is added to the time in milliseconds, so messages made at the same moment get
    // different ids: index 2 gives now + 2. The send time comes from the same sum.
    const qint64 t = m_environment->now + index;
    QCOMPARE(request.value(QLatin1String("messageid")), QJsonValue(QString::number(t)));
    QCOMPARE(request.value(QLatin1String("sendtime")).toString(),
             QDateTime::fromMSecsSinceEpoch(t, Qt::UTC)
                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));

    // The change travels as JSON text inside the string "body".
    const QJsonValue body = request.value(QLatin1String("body"));
    QVERIFY(body.isString());
    const QJsonObject expected {
        {QStringLiteral("action"), text},
        {QStringLiteral("actor"), kActor},
        {QStringLiteral("actor_name"), QStringLiteral("Ann \"A\" <ann>")},
        {QStringLiteral("target"), kTarget},
        {QStringLiteral("target_name"), QString()},
    };
    // Compared as parsed objects, so the order of keys in the text does not matter.
    QCOMPARE(QJsonDocument::fromJson(body.toString().toUtf8()).object(), expected);
}

void GroupActionTest::sealedForGroupKey_data()
{
    QTest::addColumn<bool>("keyGiven");
    QTest::addColumn<int>("index");
    QTest::newRow("key of a group being created") << true << 2;
    QTest::newRow("key stored for the group") << false << 0;
}

void GroupActionTest::sealedForGroupKey()
{
    QFETCH(bool, keyGiven);
    QFETCH(int, index);
    // The environment is shared by all rows, so the count of an earlier row must not carry over.
    m_environment->lookups = 0;
    const GroupActionSignalMessage value = message(GroupActionContent::Leave);
    const QString sealed
        = value.encryptedString(index, keyGiven ? m_groupKey.publicKeyText() : QString());
    QVERIFY(!sealed.isEmpty());
    // A key passed in is used without asking the environment; otherwise it is asked exactly once.
    QCOMPARE(m_environment->lookups, keyGiven ? 0 : 1);
    QVERIFY(!sealed.contains(QLatin1Char('+')) && !sealed.contains(QLatin1Char('/')));
    const QByteArray envelope
        = QByteArray::fromBase64(sealed.toLatin1(), QByteArray::Base64UrlEncoding);
    // Base64 works on groups of three bytes: 31 bytes leave a remainder of 1 and need two "=", 32
    // need one. The outer remainder turns 3 into 0 when the size divides evenly.
    const int padding = (3 - envelope.size() % 3) % 3;
    QVERIFY(sealed.endsWith(QString(padding, QLatin1Char('='))));
    // The check above also holds for one "=" when there are two, so a double one is allowed only
    // where two are due.
    QVERIFY(padding == 2 || !sealed.endsWith(QStringLiteral("==")));

    QString error;
    const QByteArray packed = m_groupKey.open(envelope, &error);
    QVERIFY2(!packed.isEmpty(), qPrintable(error));
    // One part, starting right after the count byte and its one offset.
    QCOMPARE(packed.left(5), QByteArray("\x01\x05\x00\x00\x00", 5));
    // The count byte and a four-byte little-endian offset take 1 + 4 = 5 bytes, which is the
    // offset's own value. That single part is the JSON document, so no chunks remain.
    const MessagePacket packet(packed);
    QVERIFY(packet.isValid());
    QVERIFY(packet.chunks().isEmpty());
    // Can be compared because the time comes from the environment's fixed value, not from the
    // running clock.
    QCOMPARE(packet.document(), value.toJson(index));
}

void GroupActionTest::noKeyGivesEmptyText_data()
{
    QTest::addColumn<QString>("groupUuid");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("withEnvironment");
    QTest::newRow("group not stored") << QStringLiteral("{unknown}") << QString() << true;
    // The group has a stored key, yet it does not replace a given key that is unusable.
    QTest::newRow("text that is no key") << kActionGroup << QStringLiteral("bm8ga2V5") << true;
    QTest::newRow("no environment") << kActionGroup << QString() << false;
}

void GroupActionTest::noKeyGivesEmptyText()
{
    QFETCH(QString, groupUuid);
    QFETCH(QString, key);
    QFETCH(bool, withEnvironment);
    GroupActionSignalMessage value = message(GroupActionContent::Remove);
    value.groupUuid = groupUuid;
    // Clears only this message's pointer; m_environment keeps the object alive for the other rows.
    if (!withEnvironment)
        value.environment.reset();
    QCOMPARE(value.encryptedString(0, key), QString());
}

VORLANE_TEST_MAIN(GroupActionTest)
#include "GroupActionTest.moc"
