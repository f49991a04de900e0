/*
 * Keeps one child process whose open standard input is its sign to go on serving. start() blocks
 * until the first output line arrives, and the destructor blocks until the process is gone.
 */
#include "PythonServer.h"

#include <QDeadlineTimer>
#include <QFileInfo>

namespace {

// Generous: making certificates and starting nginx take a while on a loaded machine.
constexpr int kServerStartTimeoutMs = 60000;
constexpr int kServerStopTimeoutMs = 15000;

} // namespace

PythonServer::PythonServer()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

PythonServer::~PythonServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    // The script has 15 s to stop by itself, then is killed and given 5 s more, so destruction can
    // take about 20 s.
    if (!m_process.waitForFinished(kServerStopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QByteArray PythonServer::start(const QString &script, const QStringList &arguments, QString *error)
{
    const QString path = QFileInfo(script).isAbsolute()
        ? script
        : QStringLiteral(VORLANE_TEST_SUPPORT_DIR "/") + script;
    m_process.start(QStringLiteral(VORLANE_PYTHON), QStringList {path} + arguments);
    if (!m_process.waitForStarted(kServerStartTimeoutMs)) {
        *error = QStringLiteral("cannot start %1: %2").arg(script, m_process.errorString());
        return {};
    }
    // This deadline starts after the launch, which had its own 60 s. The loop also ends when the
    // process stops running, so an early exit is noticed without waiting out the deadline.
    const QDeadlineTimer deadline(kServerStartTimeoutMs);
    while (!m_process.canReadLine() && !deadline.hasExpired()
           && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(500);
    const QByteArray line = m_process.readLine().trimmed();
    if (line.isEmpty())
        *error = QStringLiteral("%1 printed nothing").arg(script);
    return line;
}
