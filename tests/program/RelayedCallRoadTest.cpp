// A one-to-one call between two running test builds of the program whose media can only go
// through Debian's TURN server: the test runs in a network namespace of its own (the stand-in
// server behind nginx, the TURN server and both programs inside it), the stand-in hands out the
// TURN server's address and credentials, and nftables drops every packet between the programs'
// own addresses, so the call connects through the relay or not at all. The rule counters tell
// that direct checks were tried and dropped and that the media went through relay ports.
#include "CallInstance.h"
#include "api/StandInServer.h"
#include "calls/HeadlessChromium.h"
#include "support/EventServers.h"
#include "support/NetworkNamespace.h"
#include "support/TestMain.h"
#include "support/TurnServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

namespace {

constexpr int kRelayedRingTimeoutMs = 30000;
constexpr int kRelayedConnectTimeoutMs = 90000;
constexpr int kRelayedEndTimeoutMs = 30000;
// Several seconds of audio both ways.
constexpr qint64 kRelayedPacketsWanted = 400;
// The namespace's first address (NetworkNamespace): the TURN server's.
const QString kTurnAddress = QStringLiteral("198.51.100.1");
const QString kTable = QStringLiteral("vorlane_relay_only");

// Runs nft in the namespace with input on its standard input; false with the reason in
// *error. Its output goes to *output when given.
bool nft(const QStringList &arguments, QString *error, QByteArray *output = nullptr,
         const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral("nft"), arguments);
    if (!process.waitForStarted()) {
        *error = QStringLiteral("nft: ") + process.errorString();
        return false;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *error = QStringLiteral("nft: ")
            + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// Only the TURN server's ports pass between the namespace's own addresses: its listener and its
// relay ports (the ephemeral ports of everything else end below them), counted as "relayed"
// where a relay port sends; the rest between those addresses is dropped and counted as
// "direct". Loopback (the servers the programs talk to) passes untouched, IPv6 not at all.
bool allowRelayOnly(QString *error)
{
    const QByteArray rules
        = QStringLiteral("table inet %1 {\n"
                         "    counter relayed { }\n"
                         "    counter direct { }\n"
                         "    chain output {\n"
                         "        type filter hook output priority filter; policy accept;\n"
                         "        ip daddr 127.0.0.0/8 accept\n"
                         "        ip6 daddr != ::1 drop\n"
                         "        udp dport %2 accept\n"
                         "        udp sport %2 accept\n"
                         "        udp sport %3-%4 counter name relayed accept\n"
                         "        udp dport %3-%4 accept\n"
                         "        ip daddr 198.51.100.0/24 counter name direct drop\n"
                         "    }\n"
                         "}\n")
              .arg(kTable)
              .arg(TurnServer::kPort)
              .arg(TurnServer::kFirstRelayPort)
              .arg(TurnServer::kLastRelayPort)
              .toLatin1();
    // The namespace's own setting: the ephemeral ports end below the relay ports.
    QFile ports(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (!ports.open(QIODevice::WriteOnly)
        || ports.write(QByteArray("32768 ") + QByteArray::number(TurnServer::kFirstRelayPort - 1))
            <= 0
        || !ports.flush()) {
        *error = QStringLiteral("the ephemeral port range: ") + ports.errorString();
        return false;
    }
    return nft({QStringLiteral("-f"), QStringLiteral("-")}, error, nullptr, rules);
}

// The packets a named counter of the table has counted; -1 when it cannot be read.
qint64 counted(const QString &counter)
{
    QString error;
    QByteArray json;
    if (!nft({QStringLiteral("-j"), QStringLiteral("list"), QStringLiteral("counter"),
              QStringLiteral("inet"), kTable, counter},
             &error, &json)) {
        qWarning().noquote() << "counter" << counter << "not read:" << error;
        return -1;
    }
    for (const QJsonValue &item :
         QJsonDocument::fromJson(json).object().value(QStringLiteral("nftables")).toArray()) {
        const QJsonObject entry = item.toObject().value(QStringLiteral("counter")).toObject();
        if (entry.value(QStringLiteral("name")).toString() == counter)
            return entry.value(QStringLiteral("packets")).toInteger();
    }
    return -1;
}

} // namespace

class RelayedCallRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QByteArray log;
        if (!headlesschromium::runsHere(&log))
            QSKIP(log.constData());
        QString error;
        // First: the servers and programs started from here on live in the namespace.
        if (!NetworkNamespace::enterWithVethPair(&error))
            QSKIP(qPrintable(QStringLiteral("No network namespace of our own: ") + error));
        if (!allowRelayOnly(&error))
            QSKIP(
                qPrintable(QStringLiteral("The namespace's traffic cannot be filtered: ") + error));
        QVERIFY2(m_turn.start(kTurnAddress, &error), qPrintable(error));
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        const QJsonObject turn {{QStringLiteral("uri"), m_turn.uri()},
                                {QStringLiteral("username"), m_turn.username()},
                                {QStringLiteral("password"), m_turn.password()}};
        const QJsonObject answer
            = controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                          {{QStringLiteral("turns"), QJsonArray {turn}}})
                  .object();
        QVERIFY2(answer.value(QStringLiteral("turns")).toArray() == QJsonArray {turn},
                 QJsonDocument(answer).toJson());
    }

    void callThroughRelay()
    {
        // Without loopback candidates: the programs' only addresses are the namespace's two.
        CallInstance a(QStringLiteral("RelayA"), m_servers.url(), kCallChromiumFlags);
        CallInstance b(QStringLiteral("RelayB"), m_servers.url(), kCallChromiumFlags);
        VERIFY_WITH_LOGS(a.startAndLogIn(), a.logs("A"));
        VERIFY_WITH_LOGS(b.startAndLogIn(), b.logs("B"));
        const qint64 relayedBefore = counted(QStringLiteral("relayed"));
        const qint64 directBefore = counted(QStringLiteral("direct"));
        QVERIFY(relayedBefore >= 0 && directBefore >= 0);

        QVERIFY(a.command(callCommand("call", {{QStringLiteral("to"), b.pkHash()}}))
                    .value(QStringLiteral("ok"))
                    .toBool());
        VERIFY_WITH_LOGS(
            QTest::qWaitFor(
                [&] { return b.state().value(QStringLiteral("waiting")).toString() == a.pkHash(); },
                kRelayedRingTimeoutMs),
            a.logs("A") + b.logs("B"));
        QVERIFY(b.command(callCommand("pickUp")).value(QStringLiteral("ok")).toBool());
        const bool bothConnected = QTest::qWaitFor(
            [&] {
                return CallInstance::isConnected(a.state()) && CallInstance::isConnected(b.state());
            },
            kRelayedConnectTimeoutMs);
        VERIFY_WITH_LOGS(bothConnected,
                         a.logs("A") + b.logs("B") + m_turn.log().right(3000).toUtf8());

        // The media keeps flowing through the relay ports; the direct checks went nowhere.
        VERIFY_WITH_LOGS(QTest::qWaitFor(
                             [&] {
                                 return counted(QStringLiteral("relayed")) - relayedBefore
                                     >= kRelayedPacketsWanted;
                             },
                             kRelayedConnectTimeoutMs),
                         m_turn.log().right(3000).toUtf8());
        const qint64 direct = counted(QStringLiteral("direct")) - directBefore;
        qInfo() << "relayed packets:" << counted(QStringLiteral("relayed")) - relayedBefore
                << "direct packets dropped:" << direct;
        QVERIFY(direct > 0);
        QVERIFY(CallInstance::isConnected(a.state()) && CallInstance::isConnected(b.state()));

        QVERIFY(a.command(callCommand("hangUp")).value(QStringLiteral("ok")).toBool());
        VERIFY_WITH_LOGS(
            QTest::qWaitFor(
                [&] { return CallInstance::isIdle(a.state()) && CallInstance::isIdle(b.state()); },
                kRelayedEndTimeoutMs),
            a.logs("A") + b.logs("B"));
        QVERIFY(a.run().stop());
        QVERIFY(b.run().stop());
    }

private:
    TurnServer m_turn;
    EventServers m_servers;
};

VORLANE_TEST_MAIN(RelayedCallRoadTest)
#include "RelayedCallRoadTest.moc"
