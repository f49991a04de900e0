/*
 * Turns a child process's output into a growing list of JSON events and its input into a command
 * channel. Output is read when the event loop reports it; each event is stored and then announced
 * by received(). waitFor() searches the stored list and, while nothing matches, runs a nested loop
 * that received() wakes. Events are not removed, so an index into the list stays valid for the
 * life of the object.
 */
#include "JsonLineProcess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>

namespace {

constexpr int kPeerStartTimeoutMs = 30000;
constexpr int kPeerStopTimeoutMs = 10000;

} // namespace

JsonLineProcess::JsonLineProcess(QObject *parent) : QObject(parent)
{
    // Standard error stays out of the stream that is parsed as JSON.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &JsonLineProcess::readLines);
}

JsonLineProcess::~JsonLineProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kPeerStopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool JsonLineProcess::start(const QString &script, const QStringList &arguments, QString *error)
{
    const QString path = QFileInfo(script).isAbsolute()
        ? script
        : QStringLiteral(VORLANE_TEST_SUPPORT_DIR "/") + script;
    m_process.start(QStringLiteral(VORLANE_PYTHON), QStringList {path} + arguments);
    if (!m_process.waitForStarted(kPeerStartTimeoutMs)) {
        *error = QStringLiteral("cannot start %1: %2").arg(script, m_process.errorString());
        return false;
    }
    return true;
}

void JsonLineProcess::send(const QJsonObject &command)
{
    // Compact JSON has no line breaks of its own, so one command is exactly one line.
    m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
}

void JsonLineProcess::readLines()
{
    // A partial line stays in the process's buffer until its end arrives with a later signal.
    while (m_process.canReadLine()) {
        const QJsonObject event = QJsonDocument::fromJson(m_process.readLine()).object();
        // Blank lines, plain text and "{}" all parse to an empty object and are skipped.
        if (event.isEmpty())
            continue;
        // Stored before the signal, so that a slot or a woken waitFor() finds the event in the
        // list.
        m_events.append(event);
        emit received(event);
    }
}

QList<QJsonObject> JsonLineProcess::events(const QString &name) const
{
    QList<QJsonObject> named;
    for (const QJsonObject &event : m_events) {
        if (event.value(QLatin1String("event")).toString() == name)
            named.append(event);
    }
    return named;
}

QJsonObject JsonLineProcess::waitFor(const std::function<bool(const QJsonObject &)> &match,
                                     int timeoutMs, qsizetype from)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Kept across rounds, so match sees each event once, however often the loop wakes.
    qsizetype next = from;
    while (true) {
        for (; next < m_events.size(); ++next) {
            if (match(m_events.at(next)))
                return m_events.at(next);
        }
        // Checked after the search: an event already collected is returned even when the time is
        // up or the process has ended.
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return {};
        QEventLoop loop;
        // Events are added only while this thread handles events, so none can slip in between the
        // search and these connections.
        connect(this, &JsonLineProcess::received, &loop, &QEventLoop::quit);
        connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        // At least 1 ms, in case the deadline passed after the check above.
        QTimer::singleShot(qMax<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QJsonObject JsonLineProcess::waitForEvent(const QString &name, int timeoutMs, qsizetype from)
{
    // Capturing name by reference is fine, since waitFor() calls the lambda only before it
    // returns.
    return waitFor(
        [&name](const QJsonObject &event) {
            return event.value(QLatin1String("event")).toString() == name;
        },
        timeoutMs, from);
}
