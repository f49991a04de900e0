// A group whose creation the server carried out while the program was killed, before the answer
// reached it: the next start stores the group with the key pair made before the request, checked
// by the openssl command line.
#include "api/StandInServer.h"
#include "support/EventServers.h"
#include "support/ProgramRun.h"
#include "support/TestMain.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRestartTimeoutMs = 60000;
const QString kKey = QStringLiteral("GroupRestart");

// The public key DER openssl derives from a private key DER.
QByteArray publicOf(const QByteArray &privateDer)
{
    QProcess process;
    process.start(QStringLiteral("openssl"),
                  {QStringLiteral("pkey"), QStringLiteral("-inform"), QStringLiteral("DER"),
                   QStringLiteral("-pubout"), QStringLiteral("-outform"), QStringLiteral("DER")});
    process.write(privateDer);
    process.closeWriteChannel();
    process.waitForFinished(kRestartTimeoutMs);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

constexpr auto kGroupName = "Survivor";

// The test's group among the stored ones (the support chat's group comes with the first login).
QJsonArray storedGroups(const ProgramRun &run)
{
    QJsonArray named;
    for (const QJsonValue &group : run.control({{QStringLiteral("cmd"), QStringLiteral("groups")}})
                                       .value(QStringLiteral("groups"))
                                       .toArray())
        if (group.toObject().value(QStringLiteral("name")).toString() == QLatin1String(kGroupName))
            named.append(group);
    return named;
}

bool loggedIn(const ProgramRun &run, QString *pkHash)
{
    const QJsonObject state = run.control({{QStringLiteral("cmd"), QStringLiteral("state")}});
    *pkHash = state.value(QStringLiteral("pkHash")).toString();
    return state.value(QStringLiteral("loggedIn")).toBool();
}

} // namespace

class GroupRestartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
    }

    void killBeforeTheAnswer()
    {
        const QString peer = controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/users"),
                                         {{QStringLiteral("name"), QStringLiteral("peer")}})
                                 .object()
                                 .value(QStringLiteral("pk_hash"))
                                 .toString();
        QTemporaryDir home;
        QString self;
        auto first = std::make_unique<ProgramRun>(QStringLiteral(VORLANE_TEST_PROGRAM), home.path(),
                                                  kKey, m_servers.url());
        const int listsBefore = answeredInviteLists();
        QVERIFY(first->start() && first->waitListening());
        QVERIFY(QTest::qWaitFor([&] { return loggedIn(*first, &self); }, kRestartTimeoutMs));
        // The login's own group load is over before the group exists, or it would store the
        // group before the creation's answer.
        QVERIFY(QTest::qWaitFor([&] { return answeredInviteLists() > listsBefore; },
                                kRestartTimeoutMs));
        // The server makes the group at once and answers much later.
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), QStringLiteral("late")},
                     {QStringLiteral("path"), QStringLiteral("/api/group")},
                     {QStringLiteral("method"), QStringLiteral("POST")},
                     {QStringLiteral("delay_ms"), 20000}});
        // Nor does the group's record reach this run another way: the creation's member-change
        // message, fetched back, would have the group loaded before the kill.
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), QStringLiteral("status")},
                     {QStringLiteral("status"), 503},
                     {QStringLiteral("path"), QStringLiteral("/api/v2/invite")},
                     {QStringLiteral("method"), QStringLiteral("GET")},
                     {QStringLiteral("count"), -1}});
        first->control({{QStringLiteral("cmd"), QStringLiteral("createGroup")},
                        {QStringLiteral("name"), QLatin1String(kGroupName)},
                        {QStringLiteral("participants"), QJsonArray {peer}}});
        QString uuid;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QJsonArray groups
                    = controlCall(m_servers.serverUrl(), "GET", QStringLiteral("/state"))
                          .object()
                          .value(QStringLiteral("groups"))
                          .toArray();
                for (const QJsonValue &group : groups)
                    if (group.toObject().value(QStringLiteral("creator")).toString() == self)
                        uuid = group.toObject().value(QStringLiteral("uuid")).toString();
                return !uuid.isEmpty();
            },
            kRestartTimeoutMs));
        QVERIFY(storedGroups(*first).isEmpty());
        QVERIFY(first->kill());
        first.reset();
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));

        ProgramRun again(QStringLiteral(VORLANE_TEST_PROGRAM), home.path(), kKey, m_servers.url());
        QVERIFY(again.start() && again.waitListening());
        QVERIFY2(
            QTest::qWaitFor([&] { return storedGroups(again).size() == 1; }, kRestartTimeoutMs),
            qPrintable(again.log().right(3000)));
        const QJsonObject group = storedGroups(again).first().toObject();
        QCOMPARE(group.value(QStringLiteral("uuid")).toString(), uuid);
        QCOMPARE(group.value(QStringLiteral("name")).toString(), QStringLiteral("Survivor"));
        const QByteArray publicDer
            = QByteArray::fromBase64(group.value(QStringLiteral("publicKey")).toString().toLatin1(),
                                     QByteArray::Base64UrlEncoding);
        const QByteArray privateDer = QByteArray::fromBase64(
            group.value(QStringLiteral("privateKey")).toString().toLatin1(),
            QByteArray::Base64UrlEncoding);
        QVERIFY(!publicDer.isEmpty());
        QCOMPARE(publicOf(privateDer), publicDer);
        // The kept keys are gone once the group is stored.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !QFile::exists(again.accountFolder()
                                      + QStringLiteral("/pending_groups.json"))
                    || QFile(again.accountFolder() + QStringLiteral("/pending_groups.json")).size()
                    <= 2;
            },
            kRestartTimeoutMs));
        QVERIFY(again.stop());
    }

private:
    // The group lists the server has answered so far.
    int answeredInviteLists() const
    {
        int answered = 0;
        for (const QJsonValue &entry :
             controlCall(m_servers.serverUrl(), "GET",
                         QStringLiteral("/requests?path=/api/v2/invite&method=GET"))
                 .object()
                 .value(QStringLiteral("requests"))
                 .toArray())
            if (!entry.toObject().value(QStringLiteral("status")).isNull())
                ++answered;
        return answered;
    }

    EventServers m_servers;
};

VORLANE_TEST_MAIN(GroupRestartTest)
#include "GroupRestartTest.moc"
