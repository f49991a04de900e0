#pragma once

#include "persistor/Persistor.h"

#include <QObject>
#include <QTimer>

class DatabaseManager;

namespace vorlane {

// Deletes each message whose expiry time ("expiration", ms since the epoch; -1 never, every other
// value, 0 included, a time) has come. One timer is aimed at the stored message that expires
// first, re-aimed after each removal and when an inserted message expires earlier; messages
// already past their time at construction go in one call.
//
// The timer is capped at kMaxDelayMs: a later plan fires early and plans again, so times beyond
// the 32-bit timer range are reached. A removal that fails leaves the same message first; the
// next attempt then waits with a delay that doubles from kFirstRetryMs up to kMaxRetryMs instead
// of spinning. Only the message row goes: attachments, calls and service messages stay. GUI
// thread; log category "Messages.AutoRemoveMessagesMonitor".
class AutoRemoveMessagesMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxDelayMs = 24 * 60 * 60 * 1000;
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kMaxRetryMs = 5 * 60 * 1000;

    explicit AutoRemoveMessagesMonitor(DatabaseManager *db, QObject *parent = nullptr);

    // Aims the timer at the stored message that expires first.
    void scheduleNextMessageFromDb();
    // Aims the timer at this message unless the running plan expires no later.
    void planNextMessageRemoval(qint64 messageId, qint64 expiration);

    qint64 nextMessageId() const { return m_nextMessageId; }
    qint64 nextExpiration() const { return m_nextExpiration; }
    bool isPlanned() const { return m_timer.isActive(); }
    int remainingMs() const { return m_timer.remainingTime(); }

public slots:
    void onRemoveMessageTimeout();
    void onNewMessagesInDB(const dwel::persistor::Persistor::ObjectPtrVector &messages);

private:
    void start(qint64 delay);

    DatabaseManager *m_db;
    qint64 m_nextMessageId = 0;
    qint64 m_nextExpiration = 0;
    // The message whose removal failed last and the delay before its next attempt.
    qint64 m_failedMessageId = -1;
    int m_retryDelayMs = kFirstRetryMs;
    QTimer m_timer;
};

} // namespace vorlane
