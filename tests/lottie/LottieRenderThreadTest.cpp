/*
 * Tests the render loop without a window, taking the painter's part itself. An item's setSource
 * loads the file, the thread renders frames ahead and reports them through frameReady, and
 * FrameLog collects the reports while the test reads the images with frameImage. The loop stops at
 * two cached frames per item, so a test that wants more has to hand one back with frameRendered.
 * Where a test makes its own thread, it is declared before the items that use it and so outlives
 * them.
 */
#include "lottie/LottieRenderThread.h"
#include "lottie/LottieAnimation.h"

#include "support/TestMain.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <rlottie.h>

#include <atomic>
#include <memory>

using LottieQuick::LottieAnimation;
using LottieQuick::LottieRenderThread;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(VORLANE_TESTS_DIR "/lottie/fixtures/") + name;
}

QString animationFile(const QString &name)
{
    return QStringLiteral(VORLANE_TESTS_DIR "/../resources/animations/") + name;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What rlottie draws for frame at size, on its own animation object and a cleared image.
QImage renderedDirectly(const QString &path, int frame, QSize size)
{
    // The last argument turns off rlottie's model cache, so the reference is parsed afresh and
    // shares nothing with the animation under test.
    const auto animation = rlottie::Animation::loadFromData(contentOf(path).toStdString(),
                                                            "reference", std::string(), false);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would make a comparison byte by byte
    // meaningless.
    image.fill(Qt::transparent);
    // The surface draws straight into the image's own memory, so the image must stay alive and
    // unshared until renderSync returns. The row length is passed in bytes, not pixels.
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(size.width()),
                             size_t(size.height()), size_t(image.bytesPerLine()));
    animation->renderSync(size_t(frame), surface, true);
    return image;
}

// The frames the thread reported for one item, in order, gathered on the test's thread.
class FrameLog : public QObject
{
public:
    // The reports come from the render thread, so the default connection queues them for this
    // object's thread. The list therefore changes only while the test runs its event loop, as in
    // QTest::qWait or the QTRY macros, and needs no lock. The thread serves several items, hence
    // the comparison with the sender.
    FrameLog(LottieRenderThread *thread, LottieAnimation *item)
    {
        connect(thread, &LottieRenderThread::frameReady, this,
                [this, item](LottieAnimation *from, int frame) {
                    if (from == item)
                        frames.append(frame);
                });
    }

    QList<int> frames;
};

// Makes an item without a window or parent, owned by the caller. With autoplay off its clock does
// not move the current frame, so what gets rendered depends on the calls the test makes.
std::unique_ptr<LottieAnimation> stillItem(LottieRenderThread *thread, QSizeF size)
{
    auto item = std::make_unique<LottieAnimation>(thread);
    item->setAutoPlay(false);
    item->setSize(size);
    return item;
}

// Counts by asking for each frame in turn, as a null image means that the frame is not in the
// cache. A frame count of 0 gives 0.
int cachedFrames(const LottieRenderThread &thread, LottieAnimation *item, int frameCount)
{
    int count = 0;
    for (int frame = 0; frame < frameCount; ++frame)
        count += thread.frameImage(item, frame).isNull() ? 0 : 1;
    return count;
}

} // namespace

class LottieRenderThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void rendersWhatRenderSyncDraws_data();
    void rendersWhatRenderSyncDraws();
    void loadsFixtures_data();
    void loadsFixtures();
    void cachesAtMostTwoFrames();
    void emptySizeRendersNothing();
    void currentFrameIsClampedAndWrapped_data();
    void currentFrameIsClampedAndWrapped();
    void reverseRendersBackwards();
    void deregisteringWaitsForTheRender();
    void shutdownWhilePlaying();
    void processInstanceShutsDown();
};

void LottieRenderThreadTest::rendersWhatRenderSyncDraws_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("fixture") << fixture(QStringLiteral("five.json")) << QSize(64, 48);
    QTest::newRow("odd size") << fixture(QStringLiteral("five.json")) << QSize(33, 17);
    QTest::newRow("hello") << animationFile(QStringLiteral("hello.json")) << QSize(120, 120);
}

// Every frame, taken from the cache in turn, holds the bytes rlottie draws for it.
void LottieRenderThreadTest::rendersWhatRenderSyncDraws()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    LottieRenderThread thread;
    const auto item = stillItem(&thread, QSizeF(size));
    FrameLog log(&thread, item.get());
    item->setSource(QUrl::fromLocalFile(path));
    QCOMPARE(item->status(), LottieAnimation::Ready);
    // Long animations are compared over their first eight frames only.
    const int frames = qMin(item->frameCount(), 8);
    for (int frame = 0; frame < frames; ++frame) {
        // The loop works ahead, so the log may already hold later frames; the test asks only
        // whether this one has been reported.
        QTRY_VERIFY(log.frames.contains(frame));
        const QImage image = thread.frameImage(item.get(), frame);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.size(), size);
        const QImage expected = renderedDirectly(path, frame, size);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()),
                 QByteArray(reinterpret_cast<const char *>(expected.constBits()),
                            expected.sizeInBytes()));
        // Handing the frame back frees its place in the cache. Without this call the loop would
        // stop after frames 0 and 1, and the wait for frame 2 would fail.
        thread.frameRendered(item.get(), frame);
    }
    QVERIFY(cachedFrames(thread, item.get(), 1) <= 1);
}

void LottieRenderThreadTest::loadsFixtures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("frameCount");
    QTest::addColumn<int>("rendered");
    // The last column is what the loop renders with no frame handed back: two of five frames, as
    // the cache is then full, but only one where the file has just one.
    QTest::newRow("five frames") << "five.json" << int(LottieAnimation::Ready) << 5 << 2;
    QTest::newRow("one frame") << "one.json" << int(LottieAnimation::Ready) << 1 << 1;
    // An animation without frames still loads as Ready, unlike the malformed, empty and missing
    // files, which end in Error.
    QTest::newRow("no frames") << "zero.json" << int(LottieAnimation::Ready) << 0 << 0;
    QTest::newRow("malformed") << "malformed.json" << int(LottieAnimation::Error) << 0 << 0;
    QTest::newRow("empty") << "empty.json" << int(LottieAnimation::Error) << 0 << 0;
    QTest::newRow("missing") << "absent.json" << int(LottieAnimation::Error) << 0 << 0;
}

// A file of one frame or none leaves the loop idle once its frames are there: the mutex is free
// for the calls of the other threads.
void LottieRenderThreadTest::loadsFixtures()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(int, frameCount);
    QFETCH(int, rendered);
    LottieRenderThread thread;
    const auto item = stillItem(&thread, QSizeF(32, 32));
    // Autoplay is switched back on for the check of isPlaying at the end. Nothing paints the item,
    // so the number of rendered frames must stay the same even so.
    item->setAutoPlay(true);
    FrameLog log(&thread, item.get());
    item->setSource(QUrl::fromLocalFile(fixture(name)));
    QCOMPARE(int(item->status()), status);
    QCOMPARE(item->frameCount(), frameCount);
    QTRY_COMPARE(log.frames.size(), rendered);
    // The expected number has been reached above; this pause gives a surplus frame time to show
    // up.
    QTest::qWait(100);
    QCOMPARE(log.frames.size(), rendered);
    QCOMPARE(cachedFrames(thread, item.get(), frameCount), rendered);
    // Nothing to play: the clock of an animation without frames stays still.
    QCOMPARE(item->isPlaying(), frameCount > 0);
}

void LottieRenderThreadTest::cachesAtMostTwoFrames()
{
    LottieRenderThread thread;
    const auto item = stillItem(&thread, QSizeF(32, 32));
    FrameLog log(&thread, item.get());
    item->setSource(QUrl::fromLocalFile(fixture(QStringLiteral("five.json"))));
    // From current frame 0 the loop renders 0 and 1 and then rests, the cache being full.
    QTRY_COMPARE(log.frames, (QList<int> {0, 1}));
    QTest::qWait(50);
    QCOMPARE(cachedFrames(thread, item.get(), 5), 2);
    // Giving back frame 0 makes room for exactly one more: frame 2 is rendered, and the cache then
    // holds 1 and 2.
    thread.frameRendered(item.get(), 0);
    QTRY_COMPARE(log.frames, (QList<int> {0, 1, 2}));
    QTest::qWait(50);
    QCOMPARE(log.frames.size(), 3);
    QCOMPARE(cachedFrames(thread, item.get(), 5), 2);
    QVERIFY(thread.frameImage(item.get(), 0).isNull());
    // A frame handed back twice, or one never cached, frees nothing more.
    thread.frameRendered(item.get(), 0);
    // Frame 4 was never rendered in this test, so its return must not make room for frame 3.
    thread.frameRendered(item.get(), 4);
    QTest::qWait(50);
    QCOMPARE(log.frames.size(), 3);
}

// An item without width or height renders nothing; the size it gets later starts the frames.
void LottieRenderThreadTest::emptySizeRendersNothing()
{
    LottieRenderThread thread;
    const auto item = stillItem(&thread, QSizeF(40, 0));
    FrameLog log(&thread, item.get());
    item->setSource(QUrl::fromLocalFile(fixture(QStringLiteral("five.json"))));
    QCOMPARE(item->status(), LottieAnimation::Ready);
    QTest::qWait(100);
    QVERIFY(log.frames.isEmpty());
    // The width of 40 was there from the start, so the height alone completes the size and sets
    // off the rendering.
    item->setHeight(30);
    QTRY_COMPARE(log.frames, (QList<int> {0, 1}));
    QCOMPARE(thread.frameImage(item.get(), 0).size(), QSize(40, 30));
}

void LottieRenderThreadTest::currentFrameIsClampedAndWrapped_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QList<int>>("rendered");
    // With five frames, a negative number becomes 0 and a number past the end is taken modulo the
    // count: 5 gives 0, and 7 gives 2, followed by 3. The frame rendered ahead wraps too, so 4 is
    // followed by 0.
    QTest::newRow("below zero") << -3 << QList<int> {0, 1};
    QTest::newRow("first") << 0 << QList<int> {0, 1};
    QTest::newRow("last wraps on") << 4 << QList<int> {4, 0};
    QTest::newRow("frame count") << 5 << QList<int> {0, 1};
    QTest::newRow("past the end") << 7 << QList<int> {2, 3};
}

void LottieRenderThreadTest::currentFrameIsClampedAndWrapped()
{
    QFETCH(int, frame);
    QFETCH(QList<int>, rendered);
    LottieRenderThread thread;
    const auto item = stillItem(&thread, QSizeF(16, 16));
    FrameLog log(&thread, item.get());
    item->setSource(QUrl::fromLocalFile(fixture(QStringLiteral("five.json"))));
    // Both first frames must have been reported before the log is cleared; a late report would
    // otherwise mix with those for the new position.
    QTRY_COMPARE(log.frames.size(), 2);
    log.frames.clear();
    thread.setCurrentFrame(item.get(), frame);
    QTRY_COMPARE(log.frames, rendered);
}

// Reverse play renders from the last frame down once the item starts.
void LottieRenderThreadTest::reverseRendersBackwards()
{
    LottieRenderThread thread;
    const auto item = stillItem(&thread, QSizeF(16, 16));
    QSignalSpy directionChanged(item.get(), &LottieAnimation::directionChanged);
    // Values outside the enumeration can arrive through a cast. The setter has to ignore them and
    // send no signal.
    for (const int invalid : {0, 2, -2})
        item->setDirection(LottieAnimation::Direction(invalid));
    QCOMPARE(item->direction(), LottieAnimation::Forward);
    QCOMPARE(directionChanged.count(), 0);
    item->setDirection(LottieAnimation::Reverse);
    QCOMPARE(directionChanged.count(), 1);
    FrameLog log(&thread, item.get());
    item->setSource(QUrl::fromLocalFile(fixture(QStringLiteral("five.json"))));
    // The frames rendered after loading are waited for and dropped, so the log below holds only
    // what start brings about.
    QTRY_COMPARE(log.frames.size(), 2);
    log.frames.clear();
    item->start();
    // The jump to the last frame happens within start, before any event is processed.
    QCOMPARE(item->currentFrame(), 4);
    QTRY_COMPARE(log.frames, (QList<int> {4, 3}));
}

// Removing an entry while its frame renders waits for the pass: no frame of the item is
// reported once the removal returned.
void LottieRenderThreadTest::deregisteringWaitsForTheRender()
{
    LottieRenderThread thread;
    // Both variables are shared between the test's thread and the render thread, where the handler
    // below runs, so they are atomic.
    std::atomic<LottieAnimation *> removed {nullptr};
    std::atomic<int> lateFrames {0};
    // A direct connection looks at each report at the moment it is sent. A queued one would
    // deliver frames reported before the removal only after it and count them as late.
    connect(
        &thread, &LottieRenderThread::frameReady, this,
        [&](LottieAnimation *item, int) {
            if (item == removed.load())
                ++lateFrames;
        },
        Qt::DirectConnection);
    for (int round = 0; round < 12; ++round) {
        auto item = stillItem(&thread, QSizeF(400, 400));
        item->setSource(QUrl::fromLocalFile(animationFile(QStringLiteral("hello.json"))));
        // The pause grows by 700 microseconds a round, from 0 to 7700, so that the removals fall
        // at different points of the loading and rendering.
        QThread::usleep(static_cast<unsigned long>(round) * 700);
        thread.deregisterAnimation(item.get());
        // The mark is set only after the removal has returned, because a report sent while it was
        // still waiting is allowed.
        removed = item.get();
        QVERIFY(thread.frameImage(item.get(), 0).isNull());
        QTest::qWait(20);
        // Cleared before the item is destroyed at the end of the round. The next item may get the
        // same address, and its proper frames would then be counted as late.
        removed = nullptr;
    }
    QCOMPARE(lateFrames.load(), 0);
    // The loop goes on for the others.
    const auto item = stillItem(&thread, QSizeF(16, 16));
    FrameLog log(&thread, item.get());
    item->setSource(QUrl::fromLocalFile(fixture(QStringLiteral("five.json"))));
    QTRY_COMPARE(log.frames, (QList<int> {0, 1}));
}

// Shutting the loop down while an item plays ends the thread; the item plays on without
// frames, and a later start is refused.
void LottieRenderThreadTest::shutdownWhilePlaying()
{
    LottieRenderThread thread;
    const auto item = stillItem(&thread, QSizeF(300, 300));
    item->setLoops(LottieAnimation::Infinite);
    item->setAutoPlay(true);
    FrameLog log(&thread, item.get());
    item->setSource(QUrl::fromLocalFile(animationFile(QStringLiteral("thanks.json"))));
    QTRY_VERIFY(!log.frames.isEmpty());
    // Giving frames back makes room in the cache, so the shutdown can meet a loop that has work to
    // do. Numbers that are not cached change nothing.
    for (int frame = 0; frame < 4; ++frame)
        thread.frameRendered(item.get(), frame);
    thread.shutdown();
    // Checked without waiting, so shutdown must return only when the thread has ended.
    QVERIFY(thread.isFinished());
    QVERIFY(item->isPlaying());
    // Frames finished before the shutdown may still wait in the queue; only later ones count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const qsizetype rendered = log.frames.size();
    // Neither the request to start nor a new current frame may bring the thread back to life after
    // a shutdown.
    thread.startRendering();
    thread.setCurrentFrame(item.get(), 10);
    QTest::qWait(100);
    QVERIFY(!thread.isRunning());
    QCOMPARE(log.frames.size(), rendered);
    // A second shutdown, on a thread that has already ended, must simply return.
    thread.shutdown();
}

void LottieRenderThreadTest::processInstanceShutsDown()
{
    LottieRenderThread *shared = LottieRenderThread::instance();
    QCOMPARE(LottieRenderThread::instance(), shared);
    // Built without a thread argument, the item uses the instance shared by the process; finding
    // its frame 0 in that instance's cache below proves it.
    const auto item = std::make_unique<LottieAnimation>();
    item->setSize(QSizeF(24, 24));
    item->setSource(QUrl::fromLocalFile(fixture(QStringLiteral("five.json"))));
    QTRY_VERIFY(!shared->frameImage(item.get(), 0).isNull());
    QVERIFY(shared->isRunning());
    LottieRenderThread::shutdownInstance();
    // The object must still exist after shutdownInstance: only its thread has ended, and the item
    // made above is still alive at this point.
    QVERIFY(shared->isFinished());
}

VORLANE_GUI_TEST_MAIN(LottieRenderThreadTest)
#include "LottieRenderThreadTest.moc"
