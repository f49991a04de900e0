#pragma once

#include "foundation/network/RequestQueue.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>

namespace dwel::network {

class Request;

// The priority queue every server request goes through.
//
// Orders requests by priority (highest first, first come first within a priority) and
// lets at most maxPending be in flight; lower priorities wait while any request of the
// top priority waits or is in flight, and requests below priority 100 never take the
// last free place. Nothing is handed out while offline; until ready only urgent requests
// (priority 10000 and above) are. Each attempt is watched by an inactivity timer that
// progress restarts. After a failure all sending pauses for the back-off delay, and the
// request is sent again until its own attempts are used up.
//
// Every request that leaves the queue ends: one that the queue ends itself (attempts
// used up while waiting, an attempt whose abort went unanswered, dropped by clean(), or
// aborted by its caller while waiting) is set Finished, emits finished() and is deleted.
// Requests are not owned; a request deleted while queued just leaves the queue.
// Destroying the queue abandons its requests: clean() it first to end them.
//
// Lives on one thread with its requests and manager; nothing is locked.
class RetryRequestQueue : public RequestQueue
{
    Q_OBJECT
    Q_PROPERTY(int delay READ delay WRITE setDelay NOTIFY delayChanged)
    Q_PROPERTY(int maxPending READ maxPending WRITE setMaxPending NOTIFY maxPendingChanged)
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout NOTIFY timeoutChanged)
    Q_PROPERTY(int failDelay READ failDelay WRITE setFailDelay NOTIFY failDelayChanged)
    Q_PROPERTY(int maxFailDelay READ maxFailDelay WRITE setMaxFailDelay NOTIFY maxFailDelayChanged)
    Q_PROPERTY(float failDelayMultiplier READ failDelayMultiplier WRITE setFailDelayMultiplier
                   NOTIFY failDelayMultiplierChanged)
    Q_PROPERTY(int maxAttempts READ maxAttempts WRITE setMaxAttempts NOTIFY maxAttemptsChanged)

public:
    // The queue's entry for one request. Its timers belong to the queue and are released
    // with the entry.
    struct Item
    {
        QPointer<Request> request;
        int priority = 0;
        int timeout = 0;
        int maxAttempts = 0;
        int attempts = 0; // times handed out for sending
        bool pending = false; // an attempt is in flight
        bool watched = false; // the request's progress and end are connected
        QPointer<QTimer> timeoutTimer; // inactivity limit of the attempt in flight
        QPointer<QTimer> fallbackTimer; // ends a request whose abort went unanswered

        ~Item();
        // Stops both timers; with disconnect also cuts their time-out handlers.
        void stopTimers(bool disconnect);
    };
    using ItemPtr = QSharedPointer<Item>;

    explicit RetryRequestQueue(QObject *parent = nullptr);

    int count() const override;
    int pendingCount() const override;
    bool nextIsReady() const override;
    bool push(Request *request) override;
    RequestType next() override;
    void revert(const RequestType &request, bool reset) override;
    void revertAll(bool reset) override;
    void reset() override;
    void clean() override;
    bool finish(const RequestType &request, Reason reason) override;
    void setOnline(bool online) override;
    void setReady(bool ready) override;
    bool isReady() const override;

    // Whether the request has an entry (waiting or in flight).
    bool contains(const Request *request) const;

    // Pause after each hand-out before the next one, ms.
    int delay() const { return m_delay; }
    RetryRequestQueue *setDelay(int delay);
    int maxPending() const { return m_maxPending; }
    RetryRequestQueue *setMaxPending(int maxPending);
    // Inactivity limit for requests whose own timeout is negative, ms.
    int timeout() const { return m_timeout; }
    RetryRequestQueue *setTimeout(int timeout);
    // First back-off pause, and the pause after a reset, ms.
    int failDelay() const { return m_failDelay; }
    RetryRequestQueue *setFailDelay(int failDelay);
    int maxFailDelay() const { return m_maxFailDelay; }
    // The back-off pause running since the last failure, ms; 0 when sending is not paused.
    int failPause() const { return m_failTimer.isActive() ? m_failTimer.interval() : 0; }
    RetryRequestQueue *setMaxFailDelay(int maxFailDelay);
    float failDelayMultiplier() const { return m_failDelayMultiplier; }
    RetryRequestQueue *setFailDelayMultiplier(float multiplier);
    // Attempt limit for requests whose own limit is 0 or less.
    int maxAttempts() const { return m_maxAttempts; }
    RetryRequestQueue *setMaxAttempts(int maxAttempts);

public slots:
    // Chooses the entry to send next and announces it with nextReady().
    ItemPtr checkNext();
    // Ends the item's attempt as timed out (or its request as exceeded).
    void onTimeout(dwel::network::RetryRequestQueue::ItemPtr item);

signals:
    void timeoutChanged();
    void failDelayMultiplierChanged();
    void failDelayChanged();
    void maxAttemptsChanged();
    void maxPendingChanged();
    void delayChanged();
    void maxFailDelayChanged();

private:
    ItemPtr find(const void *request) const;
    int attemptLimit(const Item &item) const;
    void togglePending(Item &item);
    void revert(const ItemPtr &item, bool reset);
    void watchAttempt(const ItemPtr &item);
    void onAttemptTimeout(const QWeakPointer<Item> &weakItem);
    void onTimeoutFallback(const QWeakPointer<Item> &weakItem, int attempts);
    void onCallerAbort(const QWeakPointer<Item> &weakItem);
    void onRequestDestroyed(const QWeakPointer<Item> &weakItem);
    void remove(const ItemPtr &item, Reason reason);
    static void endRequest(Request *request);

    int m_delay = 0;
    int m_maxPending = 6;
    int m_timeout = 30000;
    int m_failCount = 0;
    int m_failDelay = 1000;
    int m_currentFailDelay = 1000;
    int m_maxFailDelay = 60000;
    float m_failDelayMultiplier = 1.0f;
    int m_maxAttempts = 3;
    QList<ItemPtr> m_items;
    ItemPtr m_nextItem;
    QTimer m_delayTimer;
    QTimer m_failTimer;
    bool m_online = false;
    bool m_ready = false;
};

} // namespace dwel::network

Q_DECLARE_METATYPE(dwel::network::RetryRequestQueue::ItemPtr)
