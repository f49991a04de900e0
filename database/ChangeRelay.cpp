/*
 * Carries change signals from the writers' threads to this object's thread in batches. Direct
 * connections turn each signal into a closure on the emitting thread, post appends it under the
 * mutex, and flush later runs the batch in order of arrival.
 */
#include "database/ChangeRelay.h"

#include <QMutexLocker>
#include <QPointer>

#include <utility>

using dwel::persistor::Persistor;

ChangeRelay::ChangeRelay(QObject *parent) : QObject(parent) { }

void ChangeRelay::relay(Persistor *from, Persistor *to)
{
    const QPointer<Persistor> target(to);
    // Each emission re-emits on the target only if it still exists when the turn comes.
    const auto onTarget = [target](auto emission) {
        return [target, emission] {
            if (target)
                emission(target.data());
        };
    };
    // Being direct, the connection puts the closure in the shared list before the emit returns,
    // which keeps its place among the other kinds of signal. The arguments are captured by value,
    // as they may be gone when flush runs.
    connect(
        from, &Persistor::inserted, this,
        [this, onTarget](const Persistor::ObjectPtrVector &objects) {
            post(onTarget([objects](Persistor *to) { emit to->inserted(objects); }));
        },
        Qt::DirectConnection);
    connect(
        from, &Persistor::updated, this,
        [this, onTarget](const Persistor::ObjectPtrVector &objects, int ctx) {
            post(onTarget([objects, ctx](Persistor *to) { emit to->updated(objects, ctx); }));
        },
        Qt::DirectConnection);
    connect(
        from, &Persistor::replacedById, this,
        [this, onTarget](const Persistor::ObjectPtr &object, const QVariant &id) {
            post(onTarget([object, id](Persistor *to) { emit to->replacedById(object, id); }));
        },
        Qt::DirectConnection);
    connect(
        from, &Persistor::removed, this,
        [this, onTarget](const Persistor::ObjectIdVector &ids) {
            post(onTarget([ids](Persistor *to) { emit to->removed(ids); }));
        },
        Qt::DirectConnection);
    connect(
        from, &Persistor::cleared, this,
        [this, onTarget] { post(onTarget([](Persistor *to) { emit to->cleared(); })); },
        Qt::DirectConnection);
}

void ChangeRelay::post(std::function<void()> emission)
{
    QMutexLocker locker(&m_mutex);
    m_pending.append(std::move(emission));
    // Of three posts before the event loop runs, the first finds false and queues flush; the other
    // two find true and only append.
    if (std::exchange(m_flushQueued, true))
        return;
    QMetaObject::invokeMethod(this, &ChangeRelay::flush, Qt::QueuedConnection);
}

void ChangeRelay::flush()
{
    QList<std::function<void()>> emissions;
    {
        QMutexLocker locker(&m_mutex);
        // Swapping lets the emissions run unlocked; a listener that writes can re-enter post,
        // which would otherwise block on the mutex. The flag is cleared under the same lock, so a
        // later post queues a new flush.
        emissions.swap(m_pending);
        m_flushQueued = false;
    }
    // A listener's own write posts its signals for the next turn, after these.
    for (const auto &emission : std::as_const(emissions))
        emission();
}
