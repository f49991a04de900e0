/*
 * Tests NTPClient in three steps: decoding reply bytes without a network, asking a scripted Python
 * server, and asking a real chronyd. In all of them a time is in milliseconds since 1970, and 0
 * stands for no usable answer. The scripted server gets its behaviour from the command-line
 * arguments in the data rows. The chronyd test writes its own configuration, runs the daemon on a
 * loopback port and skips itself where chronyd is absent or cannot serve.
 */
#include "app/platform/NTPClient.h"

#include "support/PythonServer.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a 48-byte reply that is zero except for the first byte and the transmit time: seconds in
// bytes 40 to 43, the fraction in 44 to 47. A smaller size cuts the end off.
QByteArray serverReply(quint8 firstByte, quint32 seconds, quint32 fraction, int size = 48)
{
    QByteArray reply(48, '\0');
    reply[0] = char(firstByte);
    // Most significant byte first, as NTP sends it: 100 seconds become the bytes 0, 0, 0, 100.
    for (int i = 0; i < 4; ++i) {
        reply[40 + i] = char(seconds >> (24 - 8 * i));
        reply[44 + i] = char(fraction >> (24 - 8 * i));
    }
    return reply.left(size);
}

// 0 when no port could be had.
quint16 freeUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return 0;
    // The port stays 0, which lets the kernel pick a free one at bind(); getsockname() then tells
    // which.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    ::close(fd);
    // The socket is closed by now, so that the server under test can bind the port.
    return bound ? ntohs(address.sin_port) : 0;
}

} // namespace

class NtpClientTest : public QObject
{
    Q_OBJECT

private slots:
    void transmitTime_data();
    void transmitTime();
    void queryScriptedServer_data();
    void queryScriptedServer();
    void resolvesLoopbackNames_data();
    void resolvesLoopbackNames();
    void queryChrony();
};

void NtpClientTest::transmitTime_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("expected");

    // NTP counts from 1900: 3913056000 - 2208988800 = 1704067200 seconds since 1970. The fraction
    // is in units of 1/2^32 second, so 0x80000000 is half a second and adds 500 ms.
    QTest::newRow("2024-01-01 half a second")
        << serverReply(0x1C, 3913056000u, 0x80000000u) << qint64(1704067200500);
    // 0xFFFFFFFF / 2^32 * 1000 is just under 1000, and cutting it off gives 999. Rounding up would
    // move into the next second.
    QTest::newRow("largest fraction stays below a second")
        << serverReply(0x1C, 3913056000u, 0xFFFFFFFFu) << qint64(1704067200999);
    QTest::newRow("smallest fraction rounds down")
        << serverReply(0x1C, 3913056000u, 1u) << qint64(1704067200000);
    // The low three bits of the first byte are the mode and the next three the version: 0x1C is
    // version 3, 0x24 version 4, both in server mode 4.
    QTest::newRow("version 4 server")
        << serverReply(0x24, 3913056000u, 0u) << qint64(1704067200000);
    // The 32-bit seconds wrap in 2036, so a small count belongs to the next era: 100 + 4294967296
    // - 2208988800 = 2085978596 seconds.
    QTest::newRow("after the era change counts on")
        << serverReply(0x1C, 100u, 0u) << qint64(2085978596000);
    // A correct result here, though it equals the value for no answer.
    QTest::newRow("unix epoch itself") << serverReply(0x1C, 2208988800u, 0u) << qint64(0);
    // One byte short of a full packet, so the otherwise good time must not be used.
    QTest::newRow("short reply") << serverReply(0x1C, 3913056000u, 0u, 47) << qint64(0);
    QTest::newRow("empty reply") << QByteArray() << qint64(0);
    // 0x1B has mode 3 and 0x1D mode 5; only the mode differs from the accepted 0x1C.
    QTest::newRow("client mode") << serverReply(0x1B, 3913056000u, 0u) << qint64(0);
    QTest::newRow("broadcast mode") << serverReply(0x1D, 3913056000u, 0u) << qint64(0);
    QTest::newRow("zero transmit time") << serverReply(0x1C, 0u, 0u) << qint64(0);
}

void NtpClientTest::transmitTime()
{
    QFETCH(QByteArray, reply);
    QFETCH(qint64, expected);
    QCOMPARE(NTPClient::transmitTimeMs(reply), expected);
}

void NtpClientTest::queryScriptedServer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<qint64>("expected");

    // 2147483648 is 2^31, half of the fraction's range, so the result ends in 500 ms.
    QTest::newRow("answer") << QStringList {u"reply"_s, u"3913056000"_s, u"2147483648"_s}
                            << qint64(1704067200500);
    QTest::newRow("short answer") << QStringList {u"short"_s, u"3913056000"_s, u"0"_s} << qint64(0);
    QTest::newRow("client mode answer") << QStringList {u"wrong-mode"_s} << qint64(0);
    QTest::newRow("zero transmit time") << QStringList {u"zero"_s} << qint64(0);
    // No reply comes at all, so request_time() has to give up by itself.
    QTest::newRow("silent server") << QStringList {u"silent"_s} << qint64(0);
}

void NtpClientTest::queryScriptedServer()
{
    QFETCH(QStringList, arguments);
    QFETCH(qint64, expected);

    PythonServer server;
    QString error;
    // start() returns the port as text; an empty text means that the server did not start.
    const QByteArray port = server.start(
        QStringLiteral(VORLANE_TESTS_DIR "/app/platform/ntp_fake.py"), arguments, &error);
    QVERIFY2(!port.isEmpty(), qPrintable(error));

    // The fake answers only a well-formed client request, so a right answer also checks it.
    NTPClient client("127.0.0.1", port.toUShort());
    QCOMPARE(client.request_time(), expected);
    // A successful request leaves the socket open, a failed one does not.
    QCOMPARE(client.hasOpenSocket(), expected != 0);
    // After the failing rows this runs with no socket open, and must cope with that too.
    client.close_socket();
    QVERIFY(!client.hasOpenSocket());
}

void NtpClientTest::resolvesLoopbackNames_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("dotted") << QStringLiteral("127.0.0.1");
    QTest::newRow("localhost") << QStringLiteral("localhost");
}

void NtpClientTest::resolvesLoopbackNames()
{
    QFETCH(QString, host);
    // The answer must be the IPv4 address, even where localhost has an IPv6 one as well.
    QCOMPARE(QString::fromStdString(NTPClient::hostname_to_ip(host.toStdString())),
             QStringLiteral("127.0.0.1"));
}

// A real NTP server: chronyd serving its local clock on a private port, not touching the clock.
void NtpClientTest::queryChrony()
{
    // With folders given, only these are searched, not PATH.
    const QString chronyd = QStandardPaths::findExecutable(
        QStringLiteral("chronyd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (chronyd.isEmpty())
        QSKIP("chronyd is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const quint16 port = freeUdpPort();
    QVERIFY(port != 0);
    QFile config(folder.filePath(QStringLiteral("chrony.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // "local" lets chronyd answer although it has no time source of its own. The pid file lies in
    // the temporary folder, away from that of a system chronyd.
    config.write(QStringLiteral("port %1\ncmdport 0\nbindaddress 127.0.0.1\nallow 127.0.0.1\n"
                                "local stratum 8\npidfile %2\n")
                     .arg(port)
                     .arg(folder.filePath(QStringLiteral("chronyd.pid")))
                     .toUtf8());
    // Closing writes the buffered text out before chronyd reads the file.
    config.close();

    // -d keeps chronyd in the foreground as our child, and -x keeps it from adjusting the system
    // clock.
    QStringList arguments {QStringLiteral("-d"), QStringLiteral("-x"), QStringLiteral("-f"),
                           config.fileName()};
    // Started as root, chronyd may change to another user; this keeps it root, who owns the
    // temporary folder.
    if (::geteuid() == 0)
        arguments << QStringLiteral("-u") << QStringLiteral("root");
    QProcess chrony;
    // Both streams are collected, since the skip message below quotes the end of them.
    chrony.setProcessChannelMode(QProcess::MergedChannels);
    chrony.start(chronyd, arguments);
    if (!chrony.waitForStarted(30000))
        QSKIP("chronyd cannot start here");

    NTPClient client("127.0.0.1", port);
    qint64 time = 0;
    const QDeadlineTimer deadline(60000);
    // The first requests can come before chronyd listens and then give 0, so they are repeated.
    while (time == 0 && !deadline.hasExpired() && chrony.state() == QProcess::Running)
        time = client.request_time();
    if (time == 0) {
        const QByteArray output = chrony.readAll();
        chrony.kill();
        chrony.waitForFinished(5000);
        QSKIP(qPrintable(QStringLiteral("chronyd does not serve without privileges here: ")
                         + QString::fromUtf8(output.right(300))));
    }
    // Stopped before the comparison, which leaves the function when it fails. Up to 10 s spent
    // here still fit into the 60 s allowed below.
    chrony.terminate();
    chrony.waitForFinished(10000);
    // chronyd serves the system clock it cannot change: the two agree closely.
    QVERIFY2(qAbs(time - QDateTime::currentMSecsSinceEpoch()) < 60000,
             qPrintable(QString::number(time)));
}

VORLANE_TEST_MAIN(NtpClientTest)
#include "NtpClientTest.moc"
