// The group layer's values: the copy of a group structure, the check that a group's key pair
// belongs together (keys made by the openssl command line), the file that keeps the keys of
// creations on their way, and the form a group uuid from the server must have.
#include "api/Base64Text.h"
#include "groups/GroupKeyPair.h"
#include "groups/GroupManager.h"
#include "groups/NewGroupStructure.h"
#include "groups/PendingGroupKeys.h"
#include "support/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vorlane;

namespace {

// Runs the openssl program to its end with input on its standard input and returns what it
// printed. A non-zero exit code gives an empty array, so a caller sees failure as missing output;
// initTestCase tests for that.
QByteArray openssl(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    process.write(input);
    // Closing the channel gives the process its end of input. A command that reads a key from
    // standard input could otherwise keep waiting until the 60-second limit.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// A private key DER (PKCS#1, as the client makes them) and its public key DER.
std::pair<QByteArray, QByteArray> opensslKeyPair()
{
    // The PEM text is made once and fed to both conversions below, so the two DER forms belong to
    // the same key.
    const QByteArray pem = openssl({QStringLiteral("genrsa"), QStringLiteral("2048")});
    const QByteArray privateDer = openssl({QStringLiteral("rsa"), QStringLiteral("-traditional"),
                                           QStringLiteral("-outform"), QStringLiteral("DER")},
                                          pem);
    const QByteArray publicDer = openssl({QStringLiteral("rsa"), QStringLiteral("-pubout"),
                                          QStringLiteral("-outform"), QStringLiteral("DER")},
                                         pem);
    return {privateDer, publicDer};
}

} // namespace

class GroupValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Two unrelated pairs, made once because RSA key generation is slow. The tests treat the
        // first as the group's own pair and take the second as a stranger's.
        m_first = opensslKeyPair();
        m_second = opensslKeyPair();
        // A failure here makes QtTest leave out the test functions, which would otherwise compare
        // empty keys with each other.
        QVERIFY(!m_first.first.isEmpty() && !m_first.second.isEmpty());
        QVERIFY(!m_second.first.isEmpty());
    }

    void structureCopy()
    {
        NewGroupStructure source;
        source.setName(QStringLiteral("Team"));
        source.setParticipants({QStringLiteral("a"), QStringLiteral("b")});
        source.setIsOneshot(true);
        NewGroupStructure other;
        // Two fresh structures must differ in their operation id, unless the source's id is 0.
        QVERIFY(other.operationId() != source.operationId() || source.operationId() == 0);
        // The spies are connected before the assignment, so they count just the signals that the
        // copying itself sends.
        QSignalSpy participants(&other, &NewGroupStructure::participantsChanged);
        QSignalSpy name(&other, &NewGroupStructure::nameChanged);
        other = source;
        QCOMPARE(other.operationId(), source.operationId());
        QVERIFY(other.isOneshot());
        QCOMPARE(other.name(), QStringLiteral("Team"));
        QCOMPARE(name.count(), 1);
        QCOMPARE(participants.count(), 1);
        // The same values are assigned again, this time through the copy constructor. The name is
        // unchanged, so its count stays at 1, while participantsChanged is sent for an equal list
        // too and its count goes from 1 to 2.
        other = NewGroupStructure(source);
        QCOMPARE(name.count(), 1);
        QCOMPARE(participants.count(), 2);
    }

    void keyPair_data()
    {
        QTest::addColumn<QByteArray>("publicText");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<bool>("accepted");
        const QByteArray own = m_first.second;
        QTest::newRow("URL-safe") << Base64Text::urlSafe(own).toLatin1() << true << true;
        QTest::newRow("standard") << own.toBase64() << true << true;
        QTest::newRow("another key") << m_second.second.toBase64() << false << false;
        // The first 40 bytes of the DER still encode to well-formed Base64, so the refusal has to
        // come from the key data and not from the decoding.
        QTest::newRow("damaged") << own.left(40).toBase64() << false << false;
        // The two checks part ways here: an empty text matches no private key, yet
        // acceptedPublicKey answers with the public half derived from the private key.
        QTest::newRow("empty: taken from the private key") << QByteArray() << false << true;
    }

    void keyPair()
    {
        QFETCH(QByteArray, publicText);
        QFETCH(bool, matches);
        QFETCH(bool, accepted);
        QCOMPARE(GroupKeyPair::matches(publicText, m_first.first), matches);
        // An empty result means refusal. Otherwise the result is in the URL-safe alphabet, even
        // for the row that came in as standard Base64.
        const QString stored = GroupKeyPair::acceptedPublicKey(publicText, m_first.first);
        QCOMPARE(!stored.isEmpty(), accepted);
        if (accepted)
            QCOMPARE(stored, Base64Text::urlSafe(m_first.second));
        // Bytes that are no private key match nothing, whichever public text the row brings.
        QVERIFY(!GroupKeyPair::matches(publicText, QByteArray("not a key")));
    }

    void pendingKeys()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pending_groups.json"));
        PendingGroupKeys keys(path);
        QVERIFY(keys.isEmpty());
        const QString publicKey = Base64Text::urlSafe(m_first.second);
        QVERIFY(keys.add(
            {publicKey, Base64Text::urlSafe(m_first.first), QStringLiteral("Team"), false}));
        // The "x" in the private key's place is stored as it is: add does not check that the pair
        // belongs together.
        QVERIFY(
            keys.add({Base64Text::urlSafe(m_second.second), QStringLiteral("x"), QString(), true}));
        // The mask covers the read, write and execute bits of the group and of others, so only the
        // owner may have access to the file with the private keys.
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        PendingGroupKeys::Entry entry;
        // Found under either alphabet, by a new reader of the same file.
        QVERIFY(PendingGroupKeys(path).find(m_first.second.toBase64(), &entry));
        QCOMPARE(entry.name, QStringLiteral("Team"));
        // The entry was added in the URL-safe alphabet and is removed by the standard one. The
        // second entry must survive the removal.
        keys.remove(QString::fromLatin1(m_first.second.toBase64()));
        QVERIFY(!keys.find(publicKey.toLatin1(), &entry));
        QVERIFY(keys.find(Base64Text::urlSafe(m_second.second).toLatin1(), &entry));
        QVERIFY(entry.isSupport);

        // A damaged file reads as no entries and is replaced by the next write.
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("{not json");
        damaged.close();
        // This is the same object that found an entry a moment ago, so the answer has to come from
        // the file as it is now and not from a list kept in memory.
        QVERIFY(keys.isEmpty());
        QVERIFY(keys.add({publicKey, QStringLiteral("y"), QString(), false}));
        QVERIFY(keys.find(publicKey.toLatin1(), &entry));
    }

    void groupUuid_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("taken");
        QTest::newRow("lower case")
            << QStringLiteral("5f0c3a52-8d2e-4c2b-9a61-2f3b4c5d6e7f") << true;
        QTest::newRow("upper case")
            << QStringLiteral("5F0C3A52-8D2E-4C2B-9A61-2F3B4C5D6E7F") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("braces") << QStringLiteral("{5f0c3a52-8d2e-4c2b-9a61-2f3b4c5d6e7f}") << true;
        QTest::newRow("one brace")
            << QStringLiteral("{5f0c3a52-8d2e-4c2b-9a61-2f3b4c5d6e7f") << false;
        QTest::newRow("parentheses")
            << QStringLiteral("(5f0c3a52-8d2e-4c2b-9a61-2f3b4c5d6e7f)") << false;
        // At 38 characters this is as long as a uuid in braces, so a check of the length alone
        // would let it through.
        QTest::newRow("path") << QStringLiteral("../../../../../../../../../../etc/pass") << false;
        // Only the last dash is replaced, which keeps the usual 36 characters and tests the
        // separators themselves.
        QTest::newRow("slash inside")
            << QStringLiteral("5f0c3a52-8d2e-4c2b-9a61/2f3b4c5d6e7f") << false;
        QTest::newRow("no dashes") << QStringLiteral("5f0c3a528d2e4c2b9a612f3b4c5d6e7f") << false;
        // The shape is right, but the all-zero uuid is refused as well.
        QTest::newRow("nil") << QStringLiteral("00000000-0000-0000-0000-000000000000") << false;
    }

    void groupUuid()
    {
        QFETCH(QString, uuid);
        QFETCH(bool, taken);
        QCOMPARE(vorlane::GroupManager::isWellFormedUuid(uuid), taken);
    }

private:
    std::pair<QByteArray, QByteArray> m_first;
    std::pair<QByteArray, QByteArray> m_second;
};

VORLANE_TEST_MAIN(GroupValuesTest)
#include "GroupValuesTest.moc"
