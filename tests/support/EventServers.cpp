/*
 * Drives a Python helper over its pipes: start() reads one JSON line into m_info, from which the
 * address getters answer, and each later command writes one line and reads one JSON answer.
 * Publishing goes by HTTP through nginx, and pausing goes by signal straight to the nginx
 * processes, past the helper. Signals need the pid from the start line, which command answers may
 * renew. Until start() succeeds the getters have no address to give and signals are refused.
 */
#include "EventServers.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

namespace {

// Generous: starting Python and nginx takes a while on a loaded machine.
constexpr int kStartTimeoutMs = 60000;
constexpr int kCommandTimeoutMs = 30000;
constexpr int kStopTimeoutMs = 15000;
constexpr int kPublishTimeoutMs = 20000;

// Waits in slices of at most 200 ms, so a partial line keeps the loop going and a helper that
// exits ends it before the deadline. After a timeout or an exit the result may be empty or cut
// short, and a cut JSON object parses to an empty one in the callers.
QByteArray readLine(QProcess &process, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine() && !deadline.hasExpired() && process.state() == QProcess::Running)
        process.waitForReadyRead(200);
    return process.readLine().trimmed();
}

} // namespace

EventServers::EventServers()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

EventServers::~EventServers()
{
    // A stopped process does not act on a termination signal until it is continued, so the resume
    // comes before the helper is told to end.
    if (m_paused)
        resumeNginx();
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The helper sees end of input here and has 15 seconds to exit by itself before it is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kStopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool EventServers::start(QString *error)
{
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    m_process.start(
        QStringLiteral(VORLANE_PYTHON),
        {QStringLiteral(VORLANE_TEST_SUPPORT_DIR "/event_servers.py"), m_folder.path()});
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        *error = QStringLiteral("cannot start event_servers.py: ") + m_process.errorString();
        return false;
    }
    const QByteArray line = readLine(m_process, kStartTimeoutMs);
    m_info = QJsonDocument::fromJson(line).object();
    // A timeout, a helper that died and a line that is not a JSON object all leave m_info empty,
    // so this one check covers them.
    if (!m_info.contains(QStringLiteral("url"))) {
        *error = QStringLiteral("event_servers.py did not start: ") + QString::fromUtf8(line);
        return false;
    }
    m_nginxPid = m_info.value(QStringLiteral("nginx_pid")).toInteger();
    return true;
}

QString EventServers::url() const
{
    return m_info.value(QStringLiteral("url")).toString();
}

QString EventServers::tlsUrl() const
{
    return m_info.value(QStringLiteral("tls_url")).toString();
}

QString EventServers::lossyUrl() const
{
    return m_info.value(QStringLiteral("lossy_url")).toString();
}

QString EventServers::rootCaPath() const
{
    return m_info.value(QStringLiteral("root_ca")).toString();
}

QString EventServers::serverUrl() const
{
    return m_info.value(QStringLiteral("server_url")).toString();
}

int EventServers::publish(const QString &session, const QByteArray &body,
                          const QByteArray &contentType) const
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(url() + QStringLiteral("/pub?session=") + session));
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply *reply = network.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kPublishTimeoutMs, &loop, &QEventLoop::quit);
    // quit() has no effect on a loop that is not yet running, so waiting for a reply that had
    // already finished would last until the timer.
    if (reply->isRunning())
        loop.exec();
    // Without a response header the attribute is an invalid QVariant, which converts to 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

// A negative pid addresses a whole process group: pid 4321 is signalled as -4321. The test for a
// positive pid matters, since kill() with 0 would signal the test's own group.
bool EventServers::signalNginx(int signal)
{
    // The master and its workers: nginx leads a process group of its own.
    return m_nginxPid > 0 && ::kill(-static_cast<pid_t>(m_nginxPid), signal) == 0;
}

bool EventServers::pauseNginx()
{
    m_paused = signalNginx(SIGSTOP);
    return m_paused;
}

bool EventServers::resumeNginx()
{
    const bool resumed = signalNginx(SIGCONT);
    // The flag stays set when SIGCONT failed, so that the destructor tries again.
    m_paused = m_paused && !resumed;
    return resumed;
}

bool EventServers::command(const QByteArray &line)
{
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(kCommandTimeoutMs);
    // Answers carry no id; they belong to commands only by their order.
    const QJsonObject answer
        = QJsonDocument::fromJson(readLine(m_process, kCommandTimeoutMs)).object();
    // An nginx started again has another pid, and pausing would miss it if the old one were kept.
    if (answer.contains(QStringLiteral("nginx_pid")))
        m_nginxPid = answer.value(QStringLiteral("nginx_pid")).toInteger();
    return answer.value(QStringLiteral("ok")).toBool();
}

bool EventServers::stopNginx()
{
    if (m_paused)
        resumeNginx();
    return command("stop");
}

bool EventServers::startNginx()
{
    return command("start");
}
