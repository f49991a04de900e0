/*
 * Runs the TURN server as a child process configured wholly by command-line options. start()
 * learns from the server's own log when it serves, so log() is both the readiness check and the
 * source of failure messages. uri() and password() have meaningful values only after start() was
 * called.
 */
#include "TurnServer.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

constexpr int kTurnStartTimeoutMs = 30000;
constexpr int kTurnStopTimeoutMs = 5000;
const QString kProgram = QStringLiteral("/usr/bin/turnserver");

} // namespace

TurnServer::~TurnServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A polite stop comes first; each of the two waits is limited to 5 s, so destruction can take
    // about 10 s.
    m_process.terminate();
    if (!m_process.waitForFinished(kTurnStopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(kTurnStopTimeoutMs);
    }
}

bool TurnServer::start(const QString &address, QString *error)
{
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    m_address = address;
    // Base 36 gives only digits and lower-case letters, so the password cannot contain the colon
    // that separates it from the user name in --user.
    m_password = QString::number(QRandomGenerator::system()->generate64(), 36);
    const QStringList arguments = {
        QStringLiteral("-n"), // no configuration file: everything is here
        QStringLiteral("--verbose"), // the listeners' lines tell when it serves
        QStringLiteral("--relay-threads=2"),
        QStringLiteral("--listening-ip=") + address,
        QStringLiteral("--relay-ip=") + address,
        QStringLiteral("--listening-port=%1").arg(kPort),
        QStringLiteral("--min-port=%1").arg(kFirstRelayPort),
        QStringLiteral("--max-port=%1").arg(kLastRelayPort),
        QStringLiteral("--lt-cred-mech"),
        QStringLiteral("--user=%1:%2").arg(username(), m_password),
        QStringLiteral("--realm=vorlane.test"),
        QStringLiteral("--userdb=") + m_folder.filePath(QStringLiteral("turndb")),
        QStringLiteral("--pidfile=") + m_folder.filePath(QStringLiteral("turnserver.pid")),
        QStringLiteral("--no-tls"),
        QStringLiteral("--no-dtls"),
        QStringLiteral("--no-cli"),
        QStringLiteral("--no-multicast-peers"),
        QStringLiteral("--log-file=stdout"),
        QStringLiteral("--simple-log"),
    };
    // Merging standard error into standard output lets log() collect both with one read.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(kProgram, arguments);
    if (!m_process.waitForStarted()) {
        *error = kProgram + QStringLiteral(" did not start: ") + m_process.errorString();
        return false;
    }
    const QString ready = QStringLiteral("UDP listener opened on: %1:%2").arg(address).arg(kPort);
    // The condition is also met when the process dies, so a refused option or a busy port fails at
    // once rather than after 30 s. The state is therefore checked again below.
    const bool listening = QTest::qWaitFor(
        [&] { return log().contains(ready) || m_process.state() != QProcess::Running; },
        kTurnStartTimeoutMs);
    if (!listening || m_process.state() != QProcess::Running) {
        *error = QStringLiteral("turnserver is not listening:\n") + log().right(3000);
        return false;
    }
    return true;
}

QString TurnServer::uri() const
{
    return QStringLiteral("turn:%1:%2").arg(m_address).arg(kPort);
}

QString TurnServer::log()
{
    // readAll() removes what it returns, so the text is gathered in m_log and every call gives the
    // whole log so far.
    m_log += m_process.readAll();
    return QString::fromLocal8Bit(m_log);
}
