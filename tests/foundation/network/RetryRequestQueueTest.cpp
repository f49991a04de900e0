/*
 * Drives RetryRequestQueue through a manager that sends nothing, so order, limits, retries and
 * time limits can be checked without a network. A request enters through manager.send(), and the
 * queue hands it to doSend() once its gates are open and a place is free. The test then plays the
 * transport with endAttempt(), which reports to queue.finish() and either leaves the request
 * queued for a retry or ends it. A place freed by a completed attempt is refilled within that same
 * call, so the list of sent requests grows as a test goes on. Pauses and time limits use real
 * timers and need a running event loop.
 */
#include "support/LogCapture.h"

#include "foundation/network/NetworkRequest.h"
#include "foundation/network/RequestManager.h"
#include "foundation/network/RetryRequestQueue.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using dwel::network::Error;
using dwel::network::Request;
using dwel::network::RequestManager;
using dwel::network::RequestQueue;
using dwel::network::RetryRequestQueue;

namespace {

// An upper bound for waits on timers. They return as soon as their condition holds, so the large
// value costs time only when a test fails.
constexpr int kQueueWaitMs = 10000;

// A manager whose sending only records what the queue handed out, in order.
class RecordingManager : public RequestManager
{
public:
    // Takes the place of the transport: the request stays in flight until the test ends its
    // attempt or the queue does.
    void doSend(Request *request) override
    {
        sent.append(request);
        request->setStatus(Request::Sending);
    }

    // Holds one entry for each attempt, so a retried request appears again. The pointers are
    // guarded because ended requests get deleted while their entries stay, and the size still
    // counts the attempts.
    QList<QPointer<Request>> sent;
};

// Queue, manager and the requests of one test. Requests are children of `owner`, which
// goes last, so nothing outlives the test even when the queue never ended it.
struct Fixture
{
    Fixture()
    {
        // The queue has to be attached before the first send(), which pushes into it.
        manager.setQueue(&queue);
        // 10 ms instead of the default 1000, so retries do not slow down tests that are not about
        // the pause.
        queue.setFailDelay(10);
    }

    // Callers connect to a request before they send it.
    Request *make(int priority, int maxAttempts = 3, int timeout = 30000)
    {
        auto *request = new Request(&owner);
        request->setPriority(priority)->setMaxAttempts(maxAttempts)->setTimeout(timeout);
        return request;
    }

    Request *add(int priority, int maxAttempts = 3, int timeout = 30000)
    {
        Request *request = make(priority, maxAttempts, timeout);
        manager.send(request);
        return request;
    }

    // What the HTTP manager does at the end of an attempt.
    bool endAttempt(Request *request, RequestQueue::Reason reason)
    {
        // Here false means that the request stays in the queue for another attempt, so it must be
        // neither announced as finished nor deleted. With true it has left the queue, and ending
        // it falls to the caller.
        if (!queue.finish(request, reason)) {
            request->setStatus(Request::Queued);
            return false;
        }
        request->setStatus(Request::Finished);
        // The signal goes out while the request is whole, and deleteLater() keeps it alive until
        // deferred deletions run, so callbacks may still read it.
        emit request->finished();
        request->deleteLater();
        return true;
    }

    // Opens both gates; requests added earlier are handed out from within these calls.
    void goOnline()
    {
        manager.setOnline(true);
        manager.setReady(true);
    }

    // Members are destroyed in reverse order, so manager and queue go while the requests left in
    // owner are still alive.
    QObject owner;
    RetryRequestQueue queue;
    RecordingManager manager;
};

// Watches one request's end: how often finished() came and what the request held then.
struct EndWatch
{
    // The callback keeps the address of this object, so a watch must not be copied or moved, and
    // has to live for as long as its request can still finish.
    explicit EndWatch(Request *request) : request(request)
    {
        request->onFinished([this, request] {
            ++finishedCount;
            status = request->status();
            errors = request->errors();
        });
    }

    // Turns null when the request is destroyed, which lets a test check that an ended request was
    // really deleted.
    QPointer<Request> request;
    int finishedCount = 0;
    Request::Status status = Request::New;
    QList<Error> errors;
};

// deleteLater() otherwise waits for the event loop; this carries out the pending deletions at
// once.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class RetryRequestQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void handOutOrder_data();
    void handOutOrder();
    void inFlightLimit_data();
    void inFlightLimit();
    void lowerPrioritiesUseFreePlaces();
    void readyGating_data();
    void readyGating();
    void offlineHoldsEverything();
    void goingOfflineDropsReadiness();
    void refusedPushes();
    void sendNumbersRequests();
    void newQueueTakesOnlineState();
    void retriesCountOwnAttempts();
    void backOff_data();
    void backOff();
    void completedAttemptResetsBackOff();
    void timeLimit_data();
    void timeLimit();
    void progressRestartsTimeLimit();
    void unansweredAbortEndsRequest();
    void exhaustedWaitingRequestEnds();
    void cleanEndsEveryRequest();
    void callerAbortEndsWaitingRequest();
    void requestDeletedWhileQueued();
    void finishOfUnknownRequest();
    void settersSignalChangesOnly();
};

void RetryRequestQueueTest::handOutOrder_data()
{
    QTest::addColumn<QList<int>>("priorities");
    QTest::addColumn<int>("maxPending");
    QTest::addColumn<QList<int>>("order");

    // The expected numbers are indexes into priorities: the two requests with 10000 are 1 and 4,
    // those with 100 are 0 and 2, and the one with 50 is 3.
    QTest::newRow("urgent first, arrival order within a priority")
        << QList<int> {100, 10000, 100, 50, 10000} << 1 << QList<int> {1, 4, 0, 2, 3};
    QTest::newRow("ascending") << QList<int> {1, 2, 3} << 1 << QList<int> {2, 1, 0};
    // With six places all three go out before any attempt has ended.
    QTest::newRow("burst keeps arrival order")
        << QList<int> {100, 100, 100} << 6 << QList<int> {0, 1, 2};
}

void RetryRequestQueueTest::handOutOrder()
{
    QFETCH(QList<int>, priorities);
    QFETCH(int, maxPending);
    QFETCH(QList<int>, order);

    Fixture f;
    f.queue.setMaxPending(maxPending);
    QList<Request *> requests;
    for (int priority : priorities)
        requests.append(f.add(priority));
    // Nothing may go out while offline; otherwise the first arrival would take the only place
    // ahead of a more urgent request.
    QVERIFY(f.manager.sent.isEmpty());
    QCOMPARE(f.queue.count(), priorities.size());

    f.goOnline();
    QList<int> handedOut;
    // The list grows during the loop, because ending an attempt makes the queue hand out the next
    // request. The size is therefore read again on each pass, and iterators into the list would
    // not stay valid.
    for (qsizetype i = 0; i < f.manager.sent.size(); ++i) {
        Request *request = f.manager.sent.at(i);
        QVERIFY(request);
        handedOut.append(static_cast<int>(requests.indexOf(request)));
        QCOMPARE(request->status(), Request::Sending);
        QVERIFY(f.endAttempt(request, RequestQueue::Completed));
    }
    QCOMPARE(handedOut, order);
    QCOMPARE(f.queue.count(), 0);
}

void RetryRequestQueueTest::inFlightLimit_data()
{
    QTest::addColumn<int>("maxPending");
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("inFlight");
    QTest::addColumn<bool>("sentAtOnce");

    QTest::newRow("six in flight: nothing more") << 6 << 100 << 6 << false;
    QTest::newRow("five in flight: priority 100 takes the last place") << 6 << 100 << 5 << true;
    // One place of the six is held back from priorities below 100, so for priority 99 five in
    // flight are already the most.
    QTest::newRow("five in flight: priority 99 never takes the last place")
        << 6 << 99 << 5 << false;
    QTest::newRow("four in flight: priority 99 goes") << 6 << 99 << 4 << true;
    // Holding back the only place would keep low priorities waiting for ever, so a limit of one
    // holds nothing back.
    QTest::newRow("a single place: priority 99 goes") << 1 << 99 << 0 << true;
}

void RetryRequestQueueTest::inFlightLimit()
{
    QFETCH(int, maxPending);
    QFETCH(int, priority);
    QFETCH(int, inFlight);
    QFETCH(bool, sentAtOnce);

    Fixture f;
    f.queue.setMaxPending(maxPending);
    f.goOnline();
    for (int i = 0; i < inFlight; ++i)
        f.add(priority);
    // Confirms that the fillers all went out; if some still waited, the row would not test the
    // limit it names.
    QCOMPARE(f.queue.pendingCount(), inFlight);

    Request *waiting = f.add(priority);
    QCOMPARE(f.manager.sent.contains(waiting), sentAtOnce);
    QVERIFY(f.queue.pendingCount() <= f.queue.maxPending());

    // A place that frees up goes to the waiting request.
    QVERIFY(f.endAttempt(f.manager.sent.first(), RequestQueue::Completed));
    // In the row with nothing in flight, the request just ended is this one. It is still found in
    // the list because its deletion is deferred.
    QVERIFY(f.manager.sent.contains(waiting));
}

// Higher priorities that are in flight leave the free places to lower ones; one that waits
// goes before them, and the last place is never a file transfer's.
void RetryRequestQueueTest::lowerPrioritiesUseFreePlaces()
{
    Fixture f;
    f.queue.setMaxPending(4);
    f.goOnline();
    Request *urgent = f.add(10000);
    Request *ordinary = f.add(100);
    Request *file = f.add(0);
    // Rebuilt on each call, since the list of sent requests keeps growing. Ended requests still
    // compare equal, as their deletion has not run yet.
    const auto sent = [&f] {
        QList<Request *> requests;
        for (const auto &request : std::as_const(f.manager.sent))
            requests.append(request.data());
        return requests;
    };
    // Two of the four places were taken when the file came, so it got the third and not the last.
    QCOMPARE(sent(), QList<Request *>({urgent, ordinary, file}));
    Request *filler = f.add(100); // the last place
    QCOMPARE(sent().last(), filler);

    Request *secondFile = f.add(0);
    Request *waiting = f.add(100);
    // All four places were taken. The freed one goes to `waiting`, which came after secondFile but
    // has the higher priority, so four are in flight again.
    QVERIFY(f.endAttempt(urgent, RequestQueue::Completed));
    QCOMPARE(sent().last(), waiting);
    QVERIFY(f.endAttempt(ordinary, RequestQueue::Completed));
    // Three are in flight, and the one free place is the last, which priority 0 may not take. Once
    // filler ends as well, only two are left and secondFile goes out.
    QVERIFY(!sent().contains(secondFile));
    QVERIFY(f.endAttempt(filler, RequestQueue::Completed));
    QCOMPARE(sent().last(), secondFile);
}

void RetryRequestQueueTest::readyGating_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<bool>("passesUnready");

    // Priority 10000 needs only the online state, while 9999 still waits for readiness.
    QTest::newRow("urgent") << 10000 << true;
    QTest::newRow("just below urgent") << 9999 << false;
    QTest::newRow("ordinary") << 100 << false;
}

void RetryRequestQueueTest::readyGating()
{
    QFETCH(int, priority);
    QFETCH(bool, passesUnready);

    Fixture f;
    f.manager.setOnline(true);
    QVERIFY(!f.manager.isReady());
    Request *request = f.add(priority);
    QCOMPARE(f.manager.sent.contains(request), passesUnready);

    QSignalSpy readySpy(&f.manager, &RequestManager::readyChanged);
    f.manager.setReady(true);
    QCOMPARE(readySpy.count(), 1);
    QVERIFY(f.manager.sent.contains(request));
    // The urgent request went out before the manager was ready, and becoming ready must not send
    // it a second time.
    QCOMPARE(f.manager.sent.count(request), 1);
}

void RetryRequestQueueTest::offlineHoldsEverything()
{
    Fixture f;
    f.manager.setReady(true);
    QSignalSpy nextSpy(&f.queue, &RequestQueue::nextReady);
    Request *request = f.add(10000);
    QCOMPARE(request->status(), Request::Queued);
    QVERIFY(f.manager.sent.isEmpty());
    // Asked directly, next() gives nothing either, even for priority 10000 on a ready manager.
    QCOMPARE(f.queue.next(), nullptr);

    f.manager.setOnline(true);
    // The number of signals is left open; what counts is that the request then goes out exactly
    // once.
    QVERIFY(nextSpy.count() >= 1);
    QCOMPARE(f.manager.sent, QList<QPointer<Request>> {request});

    // Going offline stops nothing in flight.
    f.manager.setOnline(false);
    QCOMPARE(f.queue.pendingCount(), 1);
    QCOMPARE(request->status(), Request::Sending);
}

// Readiness lasts for one online period. After the connection returns, the manager must be made
// ready again before ordinary requests go out.
void RetryRequestQueueTest::goingOfflineDropsReadiness()
{
    Fixture f;
    f.goOnline();
    QVERIFY(f.manager.isReady());
    f.manager.setOnline(false);
    QVERIFY(!f.manager.isReady());
    QVERIFY(!f.queue.isReady());
    f.manager.setOnline(true);
    QVERIFY(!f.manager.isReady());
}

void RetryRequestQueueTest::refusedPushes()
{
    Fixture f;
    LogCapture log(LogCapture::PassOn);
    QVERIFY(!f.queue.push(nullptr));
    QVERIFY(log.contains(QStringLiteral("RetryRequestQueue::push: request is null")));

    auto *request = new Request(&f.owner);
    QVERIFY(f.queue.push(request));
    // A second entry for the same request would send it twice, so the push is refused and the
    // count stays at 1.
    QVERIFY(!f.queue.push(request));
    QVERIFY(log.contains(QStringLiteral("RetryRequestQueue::push: request already in queue")));
    QCOMPARE(f.queue.count(), 1);
}

void RetryRequestQueueTest::sendNumbersRequests()
{
    Fixture f;
    // Braces evaluate their elements from left to right, so the ids 1, 2 and 3 follow the list.
    // The fixture stays offline, so all three remain queued.
    const QList<Request *> queued {f.add(100), f.add(100), f.add(100)};
    QCOMPARE(queued.at(0)->id(), 1);
    QCOMPARE(queued.at(2)->id(), 3);
    QCOMPARE(queued.at(1)->status(), Request::Queued);

    // Past the queue: sent at once, still numbered.
    auto *direct = new Request(&f.owner);
    // Goes out although the manager is offline, since a send without the queue skips its gates.
    // The three queued requests stay where they are.
    f.manager.send(direct, false);
    QCOMPARE(direct->id(), 4);
    QCOMPARE(f.manager.sent, QList<QPointer<Request>> {direct});
    QCOMPARE(f.queue.count(), 3);

    f.manager.send(nullptr);
    QCOMPARE(f.queue.count(), 3);
}

void RetryRequestQueueTest::newQueueTakesOnlineState()
{
    QObject owner;
    RetryRequestQueue first;
    RetryRequestQueue second;
    RecordingManager manager;
    manager.setQueue(&first);
    manager.setOnline(true);
    manager.setReady(true);

    manager.setQueue(&second);
    // Readiness is set on the queue directly, so the send below proves only that the online state
    // was taken over.
    second.setReady(true);
    auto *request = new Request(&owner);
    manager.send(request);
    QCOMPARE(manager.sent, QList<QPointer<Request>> {request});

    // The old queue no longer drives the manager.
    auto *old = new Request(&owner);
    // The old queue still accepts a push, but the manager's list must not grow from it.
    QVERIFY(first.push(old));
    QCOMPARE(manager.sent.size(), 1);
}

void RetryRequestQueueTest::retriesCountOwnAttempts()
{
    Fixture f;
    f.queue.setMaxPending(2);
    f.goOnline();
    Request *a = f.add(100, 2);
    Request *b = f.add(100, 2);
    QSignalSpy finishedSpy(&f.queue, &RequestQueue::finished);

    // Two failures in a row across the queue, one each: both are retried.
    QVERIFY(!f.endAttempt(a, RequestQueue::Failed));
    QVERIFY(!f.endAttempt(b, RequestQueue::Failed));
    QCOMPARE(f.queue.count(), 2);
    // Four sends: the first attempts of a and b, and one retry for each after the pause.
    QTRY_COMPARE_WITH_TIMEOUT(f.manager.sent.size(), 4, kQueueWaitMs);

    // A's second failure uses up its own attempts.
    QVERIFY(f.endAttempt(a, RequestQueue::Failed));
    // Only the end of a request is signalled; the two failures that led to a retry are not
    // counted. The second argument is the reason, and it reads Exceeded although Failed was
    // reported, because the attempt limit decided the end.
    QCOMPARE(finishedSpy.count(), 1);
    QCOMPARE(finishedSpy.at(0).at(1).value<RequestQueue::Reason>(), RequestQueue::Exceeded);
    QVERIFY(f.endAttempt(b, RequestQueue::Completed));
    QCOMPARE(f.manager.sent.size(), 4);
}

void RetryRequestQueueTest::backOff_data()
{
    QTest::addColumn<int>("failDelay");
    QTest::addColumn<float>("multiplier");
    QTest::addColumn<int>("maxFailDelay");
    QTest::addColumn<QList<int>>("pauses");

    QTest::newRow("constant") << 200 << 1.0f << 60000 << QList<int> {200, 200};
    // The pause doubles from 100 to 200; the next step, 400, is cut to 300 and stays there.
    QTest::newRow("doubling up to the bound")
        << 100 << 2.0f << 300 << QList<int> {100, 200, 300, 300};
    // 100, 150 and 225 are exact; the next step is 337.5 and becomes 337.
    QTest::newRow("fractional growth rounds down")
        << 100 << 1.5f << 60000 << QList<int> {100, 150, 225, 337};
    // 100 times 3 is 300, already past the bound, so the second pause is 250.
    QTest::newRow("growth past the bound is cut to it")
        << 100 << 3.0f << 250 << QList<int> {100, 250, 250};
}

void RetryRequestQueueTest::backOff()
{
    QFETCH(int, failDelay);
    QFETCH(float, multiplier);
    QFETCH(int, maxFailDelay);
    QFETCH(QList<int>, pauses);

    Fixture f;
    f.queue.setFailDelay(failDelay)
        ->setFailDelayMultiplier(multiplier)
        ->setMaxFailDelay(maxFailDelay);
    f.goOnline();
    // One attempt more than there are pauses, so the last failure ends the request instead of
    // starting another pause.
    const int attempts = static_cast<int>(pauses.size()) + 1;
    Request *request = f.make(100, attempts);
    EndWatch watch(request);
    f.manager.send(request);

    QElapsedTimer clock;
    for (int i = 0; i < pauses.size(); ++i) {
        // Started before the failure is reported, so the measured time covers the whole pause.
        clock.start();
        QVERIFY(!f.endAttempt(request, RequestQueue::Failed));
        QCOMPARE(request->status(), Request::Queued);
        // The pause exactly: bounded, rounded down.
        QCOMPARE(f.queue.failPause(), pauses.at(i));
        // After pause i there have been the first send and i + 1 retries, which makes i + 2.
        QTRY_COMPARE_WITH_TIMEOUT(f.manager.sent.size(), i + 2, kQueueWaitMs);
        // Timers may fire a little early; never much.
        QVERIFY2(clock.elapsed() >= pauses.at(i) * 9 / 10,
                 qPrintable(QStringLiteral("pause %1: %2 ms").arg(i).arg(clock.elapsed())));
    }
    QVERIFY(f.endAttempt(request, RequestQueue::Failed));
    QCOMPARE(watch.finishedCount, 1);
    QCOMPARE(f.manager.sent.size(), attempts);
}

void RetryRequestQueueTest::completedAttemptResetsBackOff()
{
    Fixture f;
    // Without the reset the second failure would wait 5 s.
    f.queue.setFailDelay(100)->setFailDelayMultiplier(50.0f);
    f.goOnline();
    Request *first = f.add(100);
    QVERIFY(!f.endAttempt(first, RequestQueue::Failed));
    QTRY_COMPARE_WITH_TIMEOUT(f.manager.sent.size(), 2, kQueueWaitMs);
    QVERIFY(f.endAttempt(first, RequestQueue::Completed));

    Request *second = f.add(100);
    // A completed attempt leaves no pause behind, so the second request goes out at once.
    QCOMPARE(f.manager.sent.size(), 3);
    QElapsedTimer clock;
    clock.start();
    // A timed-out attempt is retried after a pause, just like a failed one.
    QVERIFY(!f.endAttempt(second, RequestQueue::TimedOut));
    // The 3000 ms lie between the expected pause of 100 ms and the 5 s without a reset, so a pause
    // that was not reset fails here. The 90 below allows for a timer that fires slightly early.
    QTRY_COMPARE_WITH_TIMEOUT(f.manager.sent.size(), 4, 3000);
    QVERIFY(clock.elapsed() >= 90);
}

void RetryRequestQueueTest::timeLimit_data()
{
    QTest::addColumn<int>("requestTimeout");
    QTest::addColumn<int>("queueTimeout");
    QTest::addColumn<bool>("aborted");

    QTest::newRow("own limit") << 200 << 30000 << true;
    QTest::newRow("negative: the queue's limit") << -1 << 200 << true;
    QTest::newRow("zero: no limit") << 0 << 200 << false;
}

void RetryRequestQueueTest::timeLimit()
{
    QFETCH(int, requestTimeout);
    QFETCH(int, queueTimeout);
    QFETCH(bool, aborted);

    Fixture f;
    f.queue.setTimeout(queueTimeout);
    f.goOnline();
    Request *request = f.add(100, 3, requestTimeout);
    QSignalSpy abortSpy(request, &Request::requestAbort);
    if (aborted) {
        QVERIFY(abortSpy.wait(kQueueWaitMs));
        // The queue emits the abort signal without setting the flag, so a time limit is not
        // mistaken for an abort by the caller.
        QVERIFY(!request->isAborted());
    } else {
        // More than seven times the queue's 200 ms, so a limit wrongly taken from the queue would
        // have shown by now.
        QTest::qWait(1500);
        QCOMPARE(abortSpy.count(), 0);
        QCOMPARE(f.queue.pendingCount(), 1);
    }
}

void RetryRequestQueueTest::progressRestartsTimeLimit()
{
    Fixture f;
    f.goOnline();
    Request *request = f.add(100, 3, 1000);
    QSignalSpy abortSpy(request, &Request::requestAbort);

    int reports = 0;
    QTimer progress;
    // Reports come every 100 ms against a limit of 1000, alternating between download and upload.
    QObject::connect(&progress, &QTimer::timeout, request, [&] {
        ++reports;
        if (reports % 2)
            emit request->downloadProgress(reports, 100);
        else
            emit request->uploadProgress(reports, 100);
    });
    progress.start(100);
    // Three times the limit passes, which is survivable only if the reports restart it.
    QTest::qWait(3000);
    progress.stop();
    // About 30 reports fit into the wait; the lower bar allows for a slow machine.
    QVERIFY(reports > 10);
    QCOMPARE(abortSpy.count(), 0);

    // Without further reports the limit runs out after all, so progress postpones it but does not
    // switch it off.
    QVERIFY(abortSpy.wait(kQueueWaitMs));
}

void RetryRequestQueueTest::unansweredAbortEndsRequest()
{
    Fixture f;
    f.queue.setMaxPending(1);
    f.goOnline();
    Request *silent = f.make(100, 3, 200);
    EndWatch watch(silent);
    f.manager.send(silent);
    // The single place is taken by the silent request, so this one can go out only after the queue
    // has ended that one.
    Request *next = f.add(100);
    QCOMPARE(f.manager.sent, QList<QPointer<Request>> {silent});

    // Nobody answers the abort: the queue ends the request itself and frees its place.
    QTRY_COMPARE_WITH_TIMEOUT(watch.finishedCount, 1, kQueueWaitMs);
    QCOMPARE(watch.status, Request::Finished);
    QCOMPARE(watch.errors,
             (QList<Error> {{408, QStringLiteral("Request timed out"), QByteArray("qt")}}));
    QCOMPARE(f.queue.count(), 1);
    QVERIFY(f.manager.sent.contains(next));
    processDeferredDeletes();
    QVERIFY(!watch.request);

    // Longer than the request's limit of 200 ms, so a timer left running would show up as a second
    // finished().
    QTest::qWait(300);
    QCOMPARE(watch.finishedCount, 1);
}

void RetryRequestQueueTest::exhaustedWaitingRequestEnds()
{
    Fixture f;
    f.goOnline();
    // With 0 attempts of its own the request follows the queue's limit, which is lowered below.
    Request *request = f.make(100, 0);
    EndWatch watch(request);
    f.manager.send(request);
    QCOMPARE(f.manager.sent.size(), 1);

    // Back to waiting with one attempt spent; the queue's limit then drops to one.
    f.queue.revert(request, false);
    f.queue.setMaxAttempts(1);
    LogCapture log(LogCapture::PassOn);
    // One attempt is spent and one is allowed, so checkNext() ends the request itself and has
    // nothing to hand out.
    QVERIFY(f.queue.checkNext().isNull());
    QVERIFY(log.contains(QStringLiteral("RetryRequestQueue::checkNext: max attempts exceeded")));
    QCOMPARE(watch.finishedCount, 1);
    QCOMPARE(watch.status, Request::Finished);
    QCOMPARE(watch.errors.size(), 1);
    QCOMPARE(f.queue.count(), 0);
    processDeferredDeletes();
    QVERIFY(!watch.request);
}

void RetryRequestQueueTest::cleanEndsEveryRequest()
{
    Fixture f;
    // A single place leaves the first request in flight and the other two waiting, so clean()
    // meets both kinds.
    f.queue.setMaxPending(1);
    f.goOnline();
    QList<EndWatch *> watches;
    for (int priority : {100, 100, 50}) {
        Request *request = f.make(priority);
        // Allocated one by one because the callbacks keep their addresses, which a list of values
        // could change as it grows.
        watches.append(new EndWatch(request));
        f.manager.send(request);
    }
    Request *inFlight = watches.first()->request;
    QCOMPARE(f.manager.sent, QList<QPointer<Request>> {inFlight});

    QSignalSpy abortSpy(inFlight, &Request::requestAbort);
    f.queue.clean();
    // The request in flight is asked to abort but also ended at once, without waiting for an
    // answer.
    QCOMPARE(abortSpy.count(), 1);
    QCOMPARE(f.queue.count(), 0);
    QCOMPARE(f.queue.pendingCount(), 0);
    for (EndWatch *watch : std::as_const(watches)) {
        QCOMPARE(watch->finishedCount, 1);
        QCOMPARE(watch->status, Request::Finished);
        QVERIFY(!watch->errors.isEmpty());
    }
    processDeferredDeletes();
    for (EndWatch *watch : std::as_const(watches))
        QVERIFY(!watch->request);
    // The watches may go only after their requests, whose callbacks point to them.
    qDeleteAll(watches);

    // The queue goes on working.
    Request *later = f.add(100);
    QVERIFY(f.manager.sent.contains(later));
}

void RetryRequestQueueTest::callerAbortEndsWaitingRequest()
{
    Fixture f;
    Request *waiting = f.make(100);
    EndWatch watch(waiting);
    f.manager.send(waiting);
    // While the request waits no transport could answer, so the queue ends it within this call.
    waiting->abort();
    QCOMPARE(watch.finishedCount, 1);
    QCOMPARE(watch.status, Request::Finished);
    // An end the caller asked for is not reported as an error.
    QVERIFY(watch.errors.isEmpty());
    QCOMPARE(f.queue.count(), 0);

    f.goOnline();
    // The request's deletion is still pending here, so an empty list shows that the queue itself
    // let go of it.
    QVERIFY(f.manager.sent.isEmpty());
    processDeferredDeletes();
    QVERIFY(!watch.request);

    // In flight, the abort is the manager's to answer.
    Request *inFlight = f.add(100);
    inFlight->abort();
    // The abort alone does not free the place; it stays taken until finish() is called for the
    // request.
    QCOMPARE(f.queue.pendingCount(), 1);
}

void RetryRequestQueueTest::requestDeletedWhileQueued()
{
    Fixture f;
    f.queue.setMaxPending(1);
    f.goOnline();
    Request *first = f.add(100);
    Request *doomed = f.add(100);
    Request *last = f.add(100);
    // Deleted outright, without abort() or finish(). The queue has to drop its entry by itself, or
    // the next hand-out would reach a dead pointer.
    delete doomed;
    QCOMPARE(f.queue.count(), 2);
    QVERIFY(f.endAttempt(first, RequestQueue::Completed));
    QCOMPARE(f.manager.sent.size(), 2);
    QCOMPARE(f.manager.sent.last(), QPointer<Request>(last));
}

void RetryRequestQueueTest::finishOfUnknownRequest()
{
    Fixture f;
    f.add(100);
    Request stranger;
    LogCapture log(LogCapture::PassOn);
    QSignalSpy countSpy(&f.queue, &RequestQueue::countChanged);
    // The result is false, just as for a request that stays queued for a retry, so the return
    // value alone does not tell the two apart. The log message does, and neither count nor signal
    // may change.
    QVERIFY(!f.queue.finish(&stranger, RequestQueue::Completed));
    QVERIFY(!f.queue.finish(&stranger, RequestQueue::Failed));
    QVERIFY(log.contains(QStringLiteral("request not found")));
    QCOMPARE(f.queue.count(), 1);
    QCOMPARE(countSpy.count(), 0);
}

void RetryRequestQueueTest::settersSignalChangesOnly()
{
    RetryRequestQueue queue;
    QCOMPARE(queue.maxPending(), 6);
    QCOMPARE(queue.timeout(), 30000);
    QCOMPARE(queue.failDelay(), 1000);
    QCOMPARE(queue.maxFailDelay(), 60000);
    QCOMPARE(queue.failDelayMultiplier(), 1.0f);
    QCOMPARE(queue.maxAttempts(), 3);
    QCOMPARE(queue.delay(), 0);

    QSignalSpy pendingSpy(&queue, &RetryRequestQueue::maxPendingChanged);
    QSignalSpy multiplierSpy(&queue, &RetryRequestQueue::failDelayMultiplierChanged);
    LogCapture log(LogCapture::PassOn);
    // Both calls return the queue so that they can be chained, but the second sets the same value
    // and emits nothing.
    QCOMPARE(queue.setMaxPending(8)->setMaxPending(8), &queue);
    QCOMPARE(pendingSpy.count(), 1);
    QVERIFY(log.contains(QStringLiteral("setMaxPending 8")));
    queue.setFailDelayMultiplier(2.0f)->setFailDelayMultiplier(2.0f);
    QCOMPARE(multiplierSpy.count(), 1);
    // Read by name through the meta-object, which works only while maxPending stays declared as a
    // property.
    QCOMPARE(queue.property("maxPending").toInt(), 8);
}

VORLANE_TEST_MAIN(RetryRequestQueueTest)
#include "RetryRequestQueueTest.moc"
