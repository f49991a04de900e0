#include "app/platform/NtpClock.h"

#include "app/platform/NTPClient.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

Q_LOGGING_CATEGORY(lcNtpClock, "ntpclock")

namespace {

constexpr qint64 kMaxBackoffMs = 5 * 60 * 1000;

} // namespace

NtpClock::Server NtpClock::defaultServer()
{
    Server server {VORLANE_NTP_HOST, VORLANE_NTP_PORT};
    const QByteArray host = qgetenv("VORLANE_NTP_HOST");
    if (!host.isEmpty())
        server.host = host.toStdString();
    bool ok = false;
    const uint port = qEnvironmentVariable("VORLANE_NTP_PORT").toUInt(&ok);
    if (ok && port > 0 && port <= 65535)
        server.port = static_cast<unsigned short>(port);
    return server;
}

NtpClock::NtpClock(Server server, QObject *parent)
    : QObject(parent), m_server(std::move(server)) { }

NtpClock::~NtpClock()
{
    m_job.waitForFinished();
}

void NtpClock::setPauses(int attemptPauseMs, int failureBackoffMs)
{
    QMutexLocker lock(&m_mutex);
    m_attemptPauseMs = attemptPauseMs;
    m_firstBackoffMs = failureBackoffMs;
}

bool NtpClock::isSynchronized() const
{
    QMutexLocker lock(&m_mutex);
    return m_ntpTime != 0;
}

qint64 NtpClock::currentMSecs()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_ntpTime != 0)
            return m_ntpTime + m_elapsed.elapsed();
    }
    syncTime();
    return QDateTime::currentMSecsSinceEpoch();
}

void NtpClock::syncTime()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_backoffMs > 0 && m_sinceFailure.isValid() && m_sinceFailure.elapsed() < m_backoffMs)
            return;
    }
    bool idle = false;
    if (!m_running.compare_exchange_strong(idle, true))
        return;
    qCDebug(lcNtpClock) << "syncTime";
    m_job = QtConcurrent::run(QThreadPool::globalInstance(), [this] { doSyncTime(); });
}

void NtpClock::doSyncTime()
{
    int pauseMs = 0;
    {
        QMutexLocker lock(&m_mutex);
        pauseMs = m_attemptPauseMs;
    }
    NTPClient client(m_server.host, m_server.port);
    qint64 time = 0;
    for (int attempt = 0; attempt < kAttempts && time == 0; ++attempt) {
        if (attempt > 0) {
            QThread::msleep(ulong(pauseMs));
            pauseMs *= 2;
        }
        time = client.request_time();
    }
    const qint64 system = QDateTime::currentMSecsSinceEpoch();
    {
        QMutexLocker lock(&m_mutex);
        m_ntpTime = time;
        m_elapsed.start();
        if (time != 0) {
            m_backoffMs = 0;
        } else {
            m_backoffMs
                = m_backoffMs == 0 ? m_firstBackoffMs : std::min(m_backoffMs * 2, kMaxBackoffMs);
            m_sinceFailure.start();
        }
    }
    if (time != 0)
        qCInfo(lcNtpClock) << "Time sync. System clock:" << system << "NTP clock:" << time
                           << "difference:" << (time - system);
    else
        qCInfo(lcNtpClock) << "Time sync failed: no offset is known; the system clock is used";
    // Signalled before the flag drops, so the destructor's wait covers the emission too.
    emit synchronized(time != 0);
    m_running.store(false);
}
