#pragma once

#include <QObject>

namespace dwel::network {

class Request;

// The queue between a RequestManager and the network: what the manager may send next,
// and what happens to a request when an attempt ends. Requests are matched by pointer.
class RequestQueue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)

public:
    // The handle under which the queue knows a request: the Request* itself.
    using RequestType = void *;

    // How a request leaves the queue, or why an attempt ended.
    enum Reason {
        Completed = 0, // an answer that is not retried; resets the back-off
        Failed = 1, // worth retrying
        TimedOut = 2, // ran out of time; worth retrying
        Exceeded = 3, // attempts used up
    };
    Q_ENUM(Reason)

    explicit RequestQueue(QObject *parent = nullptr) : QObject(parent) { }

    virtual int count() const = 0;
    virtual int pendingCount() const = 0;
    // A request may be taken now with next().
    virtual bool nextIsReady() const = 0;
    virtual bool push(Request *request) = 0;
    // Takes the announced request for sending; null when none may go.
    virtual RequestType next() = 0;
    virtual void revert(const RequestType &request, bool reset) = 0;
    virtual void revertAll(bool reset) = 0;
    virtual void reset() = 0;
    // Drops every request.
    virtual void clean() = 0;
    // Reports the end of an attempt; true when the request has left the queue.
    virtual bool finish(const RequestType &request, Reason reason) = 0;
    virtual void setOnline(bool online) = 0;
    virtual void setReady(bool ready) = 0;
    virtual bool isReady() const = 0;

signals:
    void countChanged();
    void pendingCountChanged();
    void readyChanged();
    void nextReady();
    void reverted(dwel::network::RequestQueue::RequestType request, bool reset);
    void finished(dwel::network::RequestQueue::RequestType request,
                  dwel::network::RequestQueue::Reason reason);
};

} // namespace dwel::network
