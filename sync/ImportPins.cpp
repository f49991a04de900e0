#include "sync/ImportPins.h"

#include "crypto/engine/PinHash.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "sync/SyncLogging.h"
#include "sync/WriteHold.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <utility>

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

// How long finish() gives a running derivation before it derives the PIN itself: several times
// what one takes on a core of its own, far less than one takes at idle priority on a busy core.
constexpr int kRunningGrace = 100;

// The derivations of every import. The import's own thread keeps one core; the derivations take
// what it leaves idle (while its records are written, mostly): beside the message loop they
// slowed it. A derivation still running when its import is gone finishes on its own, and no
// import waits for it; the application's end does, and ends the pool's threads, before the
// libraries they use are torn down. Null after that.
QThreadPool *idlePool()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        made->setThreadPriority(QThread::IdlePriority);
        qAddPostRoutine([] {
            pool->clear();
            delete std::exchange(pool, nullptr);
        });
        return made;
    }();
    return pool;
}

} // namespace

// One PIN's derivation, shared by its idle job and finish(). Idle priority gets next to nothing
// on cores other work keeps busy, and an unprivileged thread cannot leave it, so finish() takes
// over a derivation that has not begun or is slow to end and makes it at normal priority. The
// idle job holds no lock the import could wait for: a lock held by a thread preempted at idle
// priority is held for seconds. Its state changes are atomic and its end a futex semaphore.
struct ImportPins::Derivation
{
    enum State { Queued, Running, Done, TakenOver };

    Derivation(const QString &secret, const QByteArray &newSalt) : pin(secret), salt(newSalt) { }

    void run()
    {
        int expected = Queued;
        if (!state.compare_exchange_strong(expected, Running))
            return;
        // Read by result() only once the state is Done.
        stored = PinHash::makeWithSalt(pin, salt);
        expected = Running;
        if (state.compare_exchange_strong(expected, Done))
            ended.release();
    }

    // The stored form, from the idle job or made here; takenOver tells which.
    QString result(bool *takenOver)
    {
        if (state.load() == Running)
            ended.tryAcquire(1, kRunningGrace);
        int seen = state.load();
        while (seen != Done && !state.compare_exchange_weak(seen, TakenOver)) { }
        *takenOver = seen != Done;
        return *takenOver ? PinHash::makeWithSalt(pin, salt) : stored;
    }

    void drop()
    {
        int seen = state.load();
        while (seen != Done && !state.compare_exchange_weak(seen, TakenOver)) { }
    }

    QSemaphore ended;
    const QString pin;
    const QByteArray salt;
    QString stored;
    std::atomic<int> state {Queued};
};

ImportPins::~ImportPins()
{
    for (const Pending &pending : std::as_const(m_pending))
        pending.derivation->drop();
}

void ImportPins::addContactPin(qint64 contactId, const QString &pin)
{
    add(contactId, true, pin);
}

void ImportPins::addGroupPin(qint64 groupId, const QString &pin)
{
    add(groupId, false, pin);
}

void ImportPins::add(qint64 id, bool contact, const QString &pin)
{
    if (pin.isEmpty())
        return;
    // The salt is drawn here: OpenSSL's random generator takes a global lock, which a thread at
    // idle priority could hold for seconds on a busy core while the import waits for it.
    const auto derivation = std::make_shared<Derivation>(pin, PinHash::newSalt());
    // Without the pool (the application has ended) finish() makes it.
    if (QThreadPool *pool = idlePool())
        pool->start([derivation] { derivation->run(); });
    m_pending.append({id, contact, derivation});
}

bool ImportPins::finish(DatabaseManager *db)
{
    // The derivations end before the writes are held.
    QList<QString> stored;
    int takenOver = 0;
    for (const Pending &pending : std::as_const(m_pending)) {
        bool here = false;
        stored.append(pending.derivation->result(&here));
        takenOver += here;
    }
    if (takenOver > 0)
        qCDebug(lcSync) << "finish"
                        << "PIN derivations made on the import's thread:" << takenOver << "of"
                        << m_pending.size();
    const WriteHold hold(db);
    dwel::persistor::PersistableObjectPtrVector contacts;
    dwel::persistor::PersistableObjectPtrVector groups;
    bool ok = true;
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        const Pending &pending = m_pending.at(i);
        const auto &persistor = pending.contact ? db->wcontacts() : db->wgroups();
        const auto record = persistor->loadById(pending.id);
        if (stored.at(i).isEmpty() || !record) {
            ok = false;
            continue;
        }
        if (pending.contact) {
            QProtobufPersistObject::cast<Proto::Contact>(record)->setPinPass(stored.at(i));
            contacts.append(record);
        } else {
            QProtobufPersistObject::cast<Proto::Group>(record)->setPinPass(stored.at(i));
            groups.append(record);
        }
    }
    m_pending.clear();
    ok = (contacts.isEmpty() || db->wcontacts()->persist(contacts, -1)) && ok;
    ok = (groups.isEmpty() || db->wgroups()->persist(groups, -1)) && ok;
    if (!ok)
        qCWarning(lcSync) << "finish"
                          << "a PIN of the import could not be stored";
    return ok;
}

} // namespace vorlane
