#include "foundation/network/RetryRequestQueue.h"

#include "foundation/network/NetworkLogging.h"
#include "foundation/network/NetworkRequest.h"

#include <QNetworkReply>

#include <algorithm>
#include <cmath>

namespace dwel::network {

namespace {

constexpr int kUrgentPriority = 10000;
constexpr int kOrdinaryPriority = 100;
constexpr int kFallbackDelayMs = 100;

bool isUrgent(int priority)
{
    return priority >= kUrgentPriority;
}

// The queue ends a request itself only when its caller would otherwise never hear of it
// again; the request then carries an error saying why, unless it already has one.
void setErrorUnlessFailed(Request *request, int code, const QString &message)
{
    if (request->errors().isEmpty())
        request->setError(code, message, QByteArrayLiteral("qt"));
}

// Cuts every connection of the request's own signals; QObject::destroyed stays, so
// that whoever tracks the object's lifetime still learns of its deletion.
void disconnectRequestSignals(Request *request)
{
    QObject::disconnect(request, &Request::statusChanged, nullptr, nullptr);
    QObject::disconnect(request, &Request::uploadProgress, nullptr, nullptr);
    QObject::disconnect(request, &Request::downloadProgress, nullptr, nullptr);
    QObject::disconnect(request, &Request::errorOccurred, nullptr, nullptr);
    QObject::disconnect(request, &Request::responseReceived, nullptr, nullptr);
    QObject::disconnect(request, &Request::responseHeadersChanged, nullptr, nullptr);
    QObject::disconnect(request, &Request::finished, nullptr, nullptr);
    QObject::disconnect(request, &Request::requestAbort, nullptr, nullptr);
}

// Stores a property value; true when it changed. Every call is logged with its label.
template<typename T>
bool assign(T &member, T value, const char *label)
{
    qCDebug(lcNetwork) << label << value;
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

RetryRequestQueue::Item::~Item()
{
    // The timers belong to the queue; an entry may be released from inside one of its
    // timers' own time-out, so they go later.
    if (timeoutTimer)
        timeoutTimer->deleteLater();
    if (fallbackTimer)
        fallbackTimer->deleteLater();
}

void RetryRequestQueue::Item::stopTimers(bool disconnect)
{
    for (QTimer *timer : {timeoutTimer.data(), fallbackTimer.data()}) {
        if (!timer)
            continue;
        timer->stop();
        if (disconnect)
            timer->disconnect();
    }
}

RetryRequestQueue::RetryRequestQueue(QObject *parent) : RequestQueue(parent)
{
    m_delayTimer.setSingleShot(true);
    m_failTimer.setSingleShot(true);
    connect(&m_delayTimer, &QTimer::timeout, this, &RetryRequestQueue::checkNext);
    connect(&m_failTimer, &QTimer::timeout, this, &RetryRequestQueue::checkNext);
}

int RetryRequestQueue::count() const
{
    return static_cast<int>(m_items.size());
}

int RetryRequestQueue::pendingCount() const
{
    return static_cast<int>(std::count_if(m_items.cbegin(), m_items.cend(),
                                          [](const ItemPtr &item) { return item->pending; }));
}

bool RetryRequestQueue::nextIsReady() const
{
    return m_online && m_nextItem && (m_ready || isUrgent(m_nextItem->priority));
}

bool RetryRequestQueue::contains(const Request *request) const
{
    return !find(request).isNull();
}

bool RetryRequestQueue::push(Request *request)
{
    if (!request) {
        qCWarning(lcNetwork) << "RetryRequestQueue::push: request is null";
        return false;
    }
    if (contains(request)) {
        qCWarning(lcNetwork) << "RetryRequestQueue::push: request already in queue";
        return false;
    }

    auto item = ItemPtr::create();
    item->request = request;
    item->priority = request->priority();
    item->timeout = request->timeout();
    item->maxAttempts = request->maxAttempts();
    item->timeoutTimer = new QTimer(this);
    item->timeoutTimer->setSingleShot(true);
    item->fallbackTimer = new QTimer(this);
    item->fallbackTimer->setSingleShot(true);

    const QWeakPointer<Item> weakItem = item;
    connect(request, &Request::requestAbort, this, [this, weakItem] { onCallerAbort(weakItem); });
    connect(request, &QObject::destroyed, this, [this, weakItem] { onRequestDestroyed(weakItem); });

    auto position = m_items.size();
    while (position > 0 && m_items.at(position - 1)->priority < item->priority)
        --position;
    m_items.insert(position, item);
    emit countChanged();

    if (m_online && (m_ready || isUrgent(item->priority)))
        checkNext();
    return true;
}

RetryRequestQueue::ItemPtr RetryRequestQueue::checkNext()
{
    m_nextItem.clear();
    const int pending = pendingCount();
    if (m_items.isEmpty() || pending >= m_maxPending || pending >= count()
        || m_delayTimer.isActive() || m_failTimer.isActive()) {
        return {};
    }

    // The first entry that waits goes, the entries being in priority order: a lower priority
    // waits while a higher one is waiting, not while the higher ones are all in flight, or a
    // steady flow of ordinary traffic would hold the file transfers back for ever.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const ItemPtr item = m_items.at(i);
        if (item->pending)
            continue;
        if (item->attempts >= attemptLimit(*item)) {
            qCWarning(lcNetwork) << "RetryRequestQueue::checkNext: max attempts exceeded";
            const QPointer<Request> request = item->request;
            remove(item, Exceeded);
            if (request) {
                setErrorUnlessFailed(request, QNetworkReply::OperationCanceledError,
                                     QStringLiteral("Maximum attempts exceeded"));
                endRequest(request);
            }
            return {};
        }
        // The last free place is kept for ordinary and urgent traffic, unless it is the
        // only place there is: then low priorities would never go at all.
        if (item->priority < kOrdinaryPriority && pending + 1 == m_maxPending && m_maxPending > 1)
            continue;
        m_nextItem = item;
        emit nextReady();
        return item;
    }
    return {};
}

RequestQueue::RequestType RetryRequestQueue::next()
{
    if (!nextIsReady())
        return nullptr;

    const ItemPtr item = m_nextItem;
    togglePending(*item);
    emit pendingCountChanged();
    watchAttempt(item);

    if (m_delay > 0)
        m_delayTimer.start(m_delay);
    else
        m_delayTimer.stop();

    m_nextItem.clear();
    checkNext();
    return item->request.data();
}

void RetryRequestQueue::revert(const RequestType &request, bool reset)
{
    if (const ItemPtr item = find(request))
        revert(item, reset);
}

void RetryRequestQueue::revert(const ItemPtr &item, bool reset)
{
    if (reset)
        item->attempts = 0;
    if (!item->pending)
        return;
    item->pending = false;
    emit pendingCountChanged();
    if (item->request)
        item->request->clearErrors();
    item->stopTimers(true);
}

void RetryRequestQueue::revertAll(bool reset)
{
    for (const ItemPtr &item : std::as_const(m_items)) {
        item->pending = false;
        if (reset)
            item->attempts = 0;
    }
    emit pendingCountChanged();
}

void RetryRequestQueue::reset()
{
    revertAll(true);
    m_currentFailDelay = m_failDelay;
    m_delayTimer.stop();
    m_failTimer.stop();
    checkNext();
}

void RetryRequestQueue::clean()
{
    const QList<ItemPtr> dropped = m_items;
    m_items.clear();
    m_nextItem.clear();
    for (const ItemPtr &item : dropped)
        item->stopTimers(false);
    emit countChanged();

    for (const ItemPtr &item : dropped) {
        const QPointer<Request> request = item->request;
        if (!request)
            continue;
        request->markDropped();
        if (item->pending || request->status() > Request::Queued)
            emit request->requestAbort();
        emit finished(request.data(), Completed);
        if (request && request->status() != Request::Finished) {
            setErrorUnlessFailed(request, QNetworkReply::OperationCanceledError,
                                 QStringLiteral("Request dropped from the queue"));
            endRequest(request);
        }
    }
    reset();
}

bool RetryRequestQueue::finish(const RequestType &request, Reason reason)
{
    const ItemPtr item = find(request);
    if (item)
        qCDebug(lcNetwork) << "finish" << item->request.data() << static_cast<int>(reason);
    else
        qCDebug(lcNetwork) << "finish" << request << static_cast<int>(reason);
    if (!item) {
        qCWarning(lcNetwork) << "finish"
                             << "request not found";
        return false;
    }

    if (reason == Failed || reason == TimedOut) {
        ++m_failCount;
        // Whether to retry depends on this request's own attempts; the pause applies to
        // the whole queue and grows with failures in a row of all requests.
        if (item->attempts < attemptLimit(*item)) {
            m_failTimer.start(m_currentFailDelay);
            const float grown = static_cast<float>(m_currentFailDelay) * m_failDelayMultiplier;
            m_currentFailDelay = static_cast<int>(
                std::floor(std::clamp(grown, 0.0f, static_cast<float>(m_maxFailDelay))));
            revert(item, false);
            qCDebug(lcNetwork) << "finish"
                               << "Retrying request";
            return false;
        }
        reason = Exceeded;
        qCDebug(lcNetwork) << "finish"
                           << "Request exceeded";
    } else if (reason == Completed) {
        m_failCount = 0;
        m_currentFailDelay = m_failDelay;
    }

    remove(item, reason);
    return true;
}

void RetryRequestQueue::setOnline(bool online)
{
    qCDebug(lcNetwork) << "setOnline" << online;
    if (online == m_online)
        return;
    m_online = online;
    if (m_online)
        checkNext();
}

void RetryRequestQueue::setReady(bool ready)
{
    qCDebug(lcNetwork) << "setReady" << ready;
    if (ready == m_ready)
        return;
    m_ready = ready;
    emit readyChanged();
    if (m_ready)
        checkNext();
}

bool RetryRequestQueue::isReady() const
{
    return m_ready;
}

void RetryRequestQueue::onTimeout(ItemPtr item)
{
    if (!item)
        return;
    const Reason reason
        = item->pending && item->attempts < attemptLimit(*item) ? TimedOut : Exceeded;
    finish(item->request.data(), reason);
}

RetryRequestQueue::ItemPtr RetryRequestQueue::find(const void *request) const
{
    if (!request)
        return {};
    for (const ItemPtr &item : m_items) {
        if (item->request.data() == request)
            return item;
    }
    return {};
}

int RetryRequestQueue::attemptLimit(const Item &item) const
{
    return item.maxAttempts > 0 ? item.maxAttempts : m_maxAttempts;
}

void RetryRequestQueue::togglePending(Item &item)
{
    if (!item.pending) {
        item.pending = true;
        ++item.attempts;
    } else {
        item.pending = false;
    }
}

void RetryRequestQueue::watchAttempt(const ItemPtr &item)
{
    const QWeakPointer<Item> weakItem = item;
    if (!item->watched) {
        item->watched = true;
        Request *request = item->request;
        // Progress restarts the limit of the running attempt only.
        const auto restart = [weakItem] {
            if (const ItemPtr watched = weakItem.toStrongRef()) {
                if (watched->timeoutTimer && watched->timeoutTimer->isActive())
                    watched->timeoutTimer->start();
            }
        };
        connect(request, &Request::downloadProgress, this, restart);
        connect(request, &Request::uploadProgress, this, restart);
        connect(request, &Request::finished, this, [weakItem] {
            const ItemPtr watched = weakItem.toStrongRef();
            if (!watched)
                return;
            watched->stopTimers(false);
            // Nothing reaches the request's listeners after its end.
            if (Request *ended = watched->request)
                disconnectRequestSignals(ended);
        });
    }

    const int limit = item->timeout < 0 ? m_timeout : item->timeout;
    if (!item->timeoutTimer || !item->fallbackTimer)
        return;
    item->timeoutTimer->disconnect();
    item->fallbackTimer->disconnect();
    item->fallbackTimer->stop();
    if (limit <= 0) {
        item->timeoutTimer->stop();
        return;
    }
    connect(item->timeoutTimer, &QTimer::timeout, this,
            [this, weakItem] { onAttemptTimeout(weakItem); });
    item->timeoutTimer->start(limit);
}

void RetryRequestQueue::onAttemptTimeout(const QWeakPointer<Item> &weakItem)
{
    const ItemPtr item = weakItem.toStrongRef();
    if (!item)
        return;
    if (!item->request) {
        qCDebug(lcNetwork) << "operator()"
                           << "Request deleted before timeout callback";
        return;
    }
    qCWarning(lcNetwork) << "onAttemptTimeout"
                         << "Request timeout" << item->request.data();
    emit item->request->requestAbort();

    const int attempts = item->attempts;
    if (!item->fallbackTimer)
        return;
    item->fallbackTimer->stop();
    item->fallbackTimer->disconnect();
    connect(item->fallbackTimer, &QTimer::timeout, this,
            [this, weakItem, attempts] { onTimeoutFallback(weakItem, attempts); });
    item->fallbackTimer->start(kFallbackDelayMs);
}

void RetryRequestQueue::onTimeoutFallback(const QWeakPointer<Item> &weakItem, int attempts)
{
    const ItemPtr item = weakItem.toStrongRef();
    if (!item)
        return;
    const QPointer<Request> request = item->request;
    if (!request) {
        qCDebug(lcNetwork) << "operator()"
                           << "Request already deleted";
        return;
    }
    const bool queued = m_items.contains(item);
    if (!queued || !item->pending || item->attempts != attempts) {
        qCDebug(lcNetwork) << "operator()"
                           << "Skipping stale timeout fallback" << request.data() << attempts
                           << (queued ? item->attempts : -1);
        return;
    }

    // The abort went unanswered: the attempt is over as far as the queue is concerned,
    // and its place is released.
    if (request->status() == Request::Finished) {
        qCDebug(lcNetwork) << "operator()"
                           << "Request finished, not setting timeout error";
        remove(item, TimedOut);
        return;
    }
    if (!request->errors().isEmpty()) {
        qCDebug(lcNetwork) << "operator()"
                           << "Request already has error, calling finished";
    } else {
        qCDebug(lcNetwork) << "operator()"
                           << "Setting timeout error for request" << request.data();
        request->setError(408, QStringLiteral("Request timed out"), QByteArrayLiteral("qt"));
    }
    remove(item, TimedOut);
    if (request)
        endRequest(request);
}

void RetryRequestQueue::onCallerAbort(const QWeakPointer<Item> &weakItem)
{
    // An attempt in flight is stopped by its manager; a waiting request that its caller
    // aborted is not sent at all.
    const ItemPtr item = weakItem.toStrongRef();
    if (!item || item->pending || !m_items.contains(item))
        return;
    const QPointer<Request> request = item->request;
    if (!request || !request->isAborted())
        return;
    remove(item, Completed);
    if (request) {
        request->clearErrors();
        endRequest(request);
    }
}

void RetryRequestQueue::onRequestDestroyed(const QWeakPointer<Item> &weakItem)
{
    const ItemPtr item = weakItem.toStrongRef();
    if (!item || !m_items.contains(item))
        return;
    qCWarning(lcNetwork) << "RetryRequestQueue: request deleted while queued";
    remove(item, Completed);
}

void RetryRequestQueue::remove(const ItemPtr &item, Reason reason)
{
    if (item->pending) {
        item->pending = false;
        emit pendingCountChanged();
    }
    item->stopTimers(false);
    m_items.removeOne(item);
    if (m_nextItem == item)
        m_nextItem.clear();
    emit countChanged();
    emit finished(item->request.data(), reason);
    checkNext();
}

void RetryRequestQueue::endRequest(Request *request)
{
    if (request->status() == Request::Finished)
        return;
    request->setStatus(Request::Finished);
    emit request->finished();
    request->deleteLater();
}

RetryRequestQueue *RetryRequestQueue::setDelay(int delay)
{
    if (assign(m_delay, delay, "setDelay"))
        emit delayChanged();
    return this;
}

RetryRequestQueue *RetryRequestQueue::setMaxPending(int maxPending)
{
    if (assign(m_maxPending, maxPending, "setMaxPending"))
        emit maxPendingChanged();
    return this;
}

RetryRequestQueue *RetryRequestQueue::setTimeout(int timeout)
{
    if (assign(m_timeout, timeout, "setTimeout"))
        emit timeoutChanged();
    return this;
}

RetryRequestQueue *RetryRequestQueue::setFailDelay(int failDelay)
{
    if (assign(m_failDelay, failDelay, "setFailDelay")) {
        // Outside a run of failures the next pause is the first one.
        if (m_failCount == 0)
            m_currentFailDelay = m_failDelay;
        emit failDelayChanged();
    }
    return this;
}

RetryRequestQueue *RetryRequestQueue::setMaxFailDelay(int maxFailDelay)
{
    if (assign(m_maxFailDelay, maxFailDelay, "setMaxFailDelay"))
        emit maxFailDelayChanged();
    return this;
}

RetryRequestQueue *RetryRequestQueue::setFailDelayMultiplier(float multiplier)
{
    if (assign(m_failDelayMultiplier, multiplier, "setFailDelayMultiplier"))
        emit failDelayMultiplierChanged();
    return this;
}

RetryRequestQueue *RetryRequestQueue::setMaxAttempts(int maxAttempts)
{
    if (assign(m_maxAttempts, maxAttempts, "setMaxAttempts"))
        emit maxAttemptsChanged();
    return this;
}

} // namespace dwel::network
