#pragma once

#include <QObject>
#include <QPointer>

namespace dwel::network {

class Request;
class RetryRequestQueue;

// Numbers requests and feeds them through a RetryRequestQueue, or straight to doSend(),
// and relays the queue's readiness and the client's online state. Subclasses send one
// attempt in doSend() and report its end to the queue.
//
// The queue is not owned. Lives on one thread with its queue and requests.
class RequestManager : public QObject
{
    Q_OBJECT

public:
    explicit RequestManager(QObject *parent = nullptr);

    // Numbers the request (1, 2, 3 ... per manager) and queues it; without a queue, or
    // with useQueue false, sends it at once. A null request is ignored.
    virtual void send(Request *request, bool useQueue = true);
    // Sends one attempt now.
    virtual void doSend(Request *request) = 0;
    // Going offline also makes the queue not ready: readiness has to be given again
    // after a reconnection.
    virtual void setOnline(bool online);
    bool isOnline() const { return m_online; }

    void setReady(bool ready);
    bool isReady() const;

    RetryRequestQueue *queue() const;
    // The new queue takes over the manager's online state.
    void setQueue(RetryRequestQueue *queue);

public slots:
    // Sends what the queue announces, in the order the queue hands it out.
    void onNextQueue();

signals:
    void finished(dwel::network::Request *request);
    void onlineChanged(bool isOnline);
    void readyChanged();

private:
    QPointer<RetryRequestQueue> m_queue;
    int m_counter = 0;
    bool m_online = false;
    bool m_takingNext = false;
};

} // namespace dwel::network
