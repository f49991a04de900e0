/*
 * Plays a five-frame fixture in real windows and checks which frames appear, in what order, and
 * when the play ends. ShownFrames compares the item's current frame before and after each scene
 * graph synchronisation, and the tests wait on its list or on the finished signal. The thread is
 * declared before the window that owns the item, so it is destroyed last. The source is set only
 * once the window is exposed and the log connected, so that no early frame is missed.
 */
#include "lottie/LottieAnimation.h"
#include "lottie/LottieRenderThread.h"

#include "support/TestMain.h"

#include <QGuiApplication>
#include <QList>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using LottieQuick::LottieAnimation;
using LottieQuick::LottieRenderThread;

namespace {

QString animationFixture(const QString &name)
{
    return QStringLiteral(VORLANE_TESTS_DIR "/lottie/fixtures/") + name;
}

// The frames an item showed in a window, in order: a frame counts as shown when the paint step
// that synchronised it moved the item past it.
class ShownFrames : public QObject
{
public:
    // Both handlers must run directly. With a threaded render loop the signals come from the
    // render thread while the GUI thread is blocked, which makes reading the item and writing the
    // list possible without a lock. Queued handlers would run after the synchronisation and see
    // the same frame twice.
    ShownFrames(QQuickWindow *window, LottieAnimation *item)
    {
        connect(
            window, &QQuickWindow::beforeSynchronizing, this,
            [this, item] { m_before = item->currentFrame(); }, Qt::DirectConnection);
        connect(
            window, &QQuickWindow::afterSynchronizing, this,
            [this, item] {
                // The frame that was left is logged, not the new one: a step from 4 to 0 appends
                // 4, and a repaint without a step appends nothing.
                if (item->currentFrame() != m_before)
                    frames.append(m_before);
            },
            Qt::DirectConnection);
    }

    QList<int> frames;

private:
    int m_before = 0;
};

QList<int> repeated(const QList<int> &pass, int times)
{
    QList<int> frames;
    for (int i = 0; i < times; ++i)
        frames += pass;
    return frames;
}

} // namespace

class LottieAnimationTest : public QObject
{
    Q_OBJECT

private slots:
    void playsItsPasses_data();
    void playsItsPasses();
    void playsOnWithoutEnd();
    void followsItsSize();
};

void LottieAnimationTest::playsItsPasses_data()
{
    QTest::addColumn<int>("loops");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QList<int>>("shown");
    const QList<int> forward {0, 1, 2, 3, 4};
    const QList<int> backward {4, 3, 2, 1, 0};
    // Loop counts 0 and 1 both mean a single pass of five frames; 3 gives fifteen.
    QTest::newRow("0 forward") << 0 << 1 << forward;
    QTest::newRow("1 forward") << 1 << 1 << forward;
    QTest::newRow("3 forward") << 3 << 1 << repeated(forward, 3);
    QTest::newRow("0 reverse") << 0 << -1 << backward;
    QTest::newRow("1 reverse") << 1 << -1 << backward;
    QTest::newRow("3 reverse") << 3 << -1 << repeated(backward, 3);
}

// Every frame of every pass is shown once, in the direction of play; the end of the last pass
// stops the clock and says finished once.
void LottieAnimationTest::playsItsPasses()
{
    QFETCH(int, loops);
    QFETCH(int, direction);
    QFETCH(QList<int>, shown);
    LottieRenderThread thread;
    QQuickWindow window;
    window.resize(80, 80);
    // The window's content item owns the item, so no test deletes it.
    auto *item = new LottieAnimation(&thread, window.contentItem());
    item->setSize(QSizeF(64, 64));
    item->setLoops(loops);
    item->setDirection(LottieAnimation::Direction(direction));
    ShownFrames log(&window, item);
    QSignalSpy finished(item, &LottieAnimation::finished);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    item->setSource(QUrl::fromLocalFile(animationFixture(QStringLiteral("five.json"))));
    // The frame rate is compared without waiting, so the file must be loaded by the time setSource
    // returns.
    QCOMPARE(item->frameRate(), 30);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(log.frames, shown);
    QVERIFY(!item->isPlaying());
    // At 30 frames a second this wait is longer than four frames, enough for a clock that had not
    // stopped to add to the log or finish again.
    QTest::qWait(150);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(log.frames, shown);
    // A new start plays the passes again.
    log.frames.clear();
    item->start();
    // The spy was not cleared, so the second run brings its count to 2.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
    QCOMPARE(log.frames, shown);
}

void LottieAnimationTest::playsOnWithoutEnd()
{
    LottieRenderThread thread;
    QQuickWindow window;
    window.resize(80, 80);
    auto *item = new LottieAnimation(&thread, window.contentItem());
    item->setSize(QSizeF(64, 64));
    item->setLoops(LottieAnimation::Infinite);
    item->setDirection(LottieAnimation::Reverse);
    ShownFrames log(&window, item);
    QSignalSpy finished(item, &LottieAnimation::finished);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    item->setSource(QUrl::fromLocalFile(animationFixture(QStringLiteral("five.json"))));
    QTRY_VERIFY_WITH_TIMEOUT(log.frames.size() >= 12, 10000);
    // Twelve frames are two whole passes and the start of a third, so the wrap from 0 back to 4 is
    // seen twice. Later frames may already be logged, hence the cut.
    QCOMPARE(log.frames.mid(0, 12), (QList<int> {4, 3, 2, 1, 0, 4, 3, 2, 1, 0, 4, 3}));
    QCOMPARE(finished.count(), 0);
    QVERIFY(item->isPlaying());
    item->pause();
    QVERIFY(!item->isPlaying());
}

// The frames follow the item's size; at an empty size the item draws nothing and shows no
// frame, and plays on once it has a size again.
void LottieAnimationTest::followsItsSize()
{
    LottieRenderThread thread;
    QQuickWindow window;
    window.resize(120, 120);
    auto *item = new LottieAnimation(&thread, window.contentItem());
    item->setSize(QSizeF(64, 64));
    item->setLoops(LottieAnimation::Infinite);
    ShownFrames log(&window, item);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    item->setSource(QUrl::fromLocalFile(animationFixture(QStringLiteral("five.json"))));
    QTRY_VERIFY(log.frames.size() >= 2);
    item->setSize(QSizeF(100, 50));
    // The play goes on while this waits, so each try asks for the frame that is current at that
    // moment, until one of the new size is in the cache.
    QTRY_COMPARE(thread.frameImage(item, item->currentFrame()).size(), QSize(100, 50));
    item->setSize(QSizeF(0, 0));
    // The first wait lets a step already under way reach the log before the count is taken. The
    // second spans about six frames at 30 a second, none of which may appear.
    QTest::qWait(100);
    const qsizetype shown = log.frames.size();
    QTest::qWait(200);
    QCOMPARE(log.frames.size(), shown);
    item->setSize(QSizeF(20, 20));
    QTRY_VERIFY(log.frames.size() > shown + 2);
}

VORLANE_GUI_TEST_MAIN(LottieAnimationTest)
#include "LottieAnimationTest.moc"
