#pragma once

#include <QElapsedTimer>
#include <QFuture>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <string>

// The corrected clock: the NTP server's time at the last synchronisation plus a monotonic timer
// since then; the system clock while no synchronisation has succeeded (a failed one returns to
// that). A synchronisation runs on the global thread pool: up to five queries of NTPClient with
// growing pauses between them. Only one runs at a time, and after a failed one the next may start
// only after a back-off that doubles with each failure (up to five minutes) and resets on success;
// syncTime() calls in between start nothing. The time pair is published under one lock, so a reader
// never mixes an old timer with a new time. currentMSecs() may be called from any thread; the
// destructor waits for a running synchronisation.
class NtpClock : public QObject
{
    Q_OBJECT

public:
    struct Server
    {
        std::string host;
        unsigned short port = 123;
    };

    static constexpr int kAttempts = 5;

    // VORLANE_NTP_HOST / VORLANE_NTP_PORT from the environment, else the build's defaults.
    static Server defaultServer();

    explicit NtpClock(Server server, QObject *parent = nullptr);
    ~NtpClock() override;

    // Pauses: attemptPauseMs before the second query, doubling after; failureBackoffMs after the
    // first failed synchronisation, doubling after.
    void setPauses(int attemptPauseMs, int failureBackoffMs);

    // Milliseconds since the epoch; while unsynchronised the system clock, and a synchronisation
    // is asked for.
    qint64 currentMSecs();
    void syncTime();
    bool isSynchronized() const;
    bool isSyncRunning() const { return m_running.load(); }

signals:
    // Emitted from the pool thread at the end of each synchronisation, just before
    // isSyncRunning() turns false.
    void synchronized(bool succeeded);

private:
    void doSyncTime();

    const Server m_server;
    mutable QMutex m_mutex;
    qint64 m_ntpTime = 0; // guarded by m_mutex, with m_elapsed
    QElapsedTimer m_elapsed;
    int m_attemptPauseMs = 250;
    int m_firstBackoffMs = 2000;
    qint64 m_backoffMs = 0; // guarded; 0 after a success
    QElapsedTimer m_sinceFailure; // guarded
    std::atomic_bool m_running {false};
    QFuture<void> m_job;
};
