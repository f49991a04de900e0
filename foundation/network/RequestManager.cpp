#include "foundation/network/RequestManager.h"

#include "foundation/network/NetworkLogging.h"
#include "foundation/network/NetworkRequest.h"
#include "foundation/network/RetryRequestQueue.h"

namespace dwel::network {

RequestManager::RequestManager(QObject *parent) : QObject(parent) { }

void RequestManager::send(Request *request, bool useQueue)
{
    if (!request)
        return;
    request->setId(++m_counter);
    request->setStatus(Request::Submitted);
    if (!m_queue || !useQueue) {
        doSend(request);
        return;
    }
    // Queued before the push: the push may hand the request out at once.
    request->setStatus(Request::Queued);
    if (!m_queue->push(request))
        qCWarning(lcRequestManager) << "send: the queue refused" << request;
}

void RequestManager::setOnline(bool online)
{
    qCDebug(lcRequestManager) << "setOnline" << online;
    if (online == m_online)
        return;
    if (!online && isReady())
        setReady(false);
    m_online = online;
    emit onlineChanged(m_online);
    if (m_queue)
        m_queue->setOnline(m_online);
}

void RequestManager::setReady(bool ready)
{
    qCDebug(lcRequestManager) << "setReady" << ready;
    if (m_queue)
        m_queue->setReady(ready);
}

bool RequestManager::isReady() const
{
    return m_queue && m_queue->isReady();
}

RetryRequestQueue *RequestManager::queue() const
{
    return m_queue;
}

void RequestManager::setQueue(RetryRequestQueue *queue)
{
    if (queue == m_queue)
        return;
    if (m_queue)
        disconnect(m_queue, nullptr, this, nullptr);
    m_queue = queue;
    if (!m_queue)
        return;
    connect(m_queue, &RequestQueue::nextReady, this, &RequestManager::onNextQueue);
    connect(m_queue, &RequestQueue::readyChanged, this, &RequestManager::readyChanged);
    m_queue->setOnline(m_online);
}

void RequestManager::onNextQueue()
{
    // The queue announces the following request from inside next(); taking it in that
    // nested call would send later requests before earlier ones, so the outer call
    // takes them all in turn.
    if (m_takingNext)
        return;
    m_takingNext = true;
    while (m_queue && m_queue->nextIsReady()) {
        auto *request = static_cast<Request *>(m_queue->next());
        if (!request)
            break;
        doSend(request);
    }
    m_takingNext = false;
}

} // namespace dwel::network
