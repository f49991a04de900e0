// The engine's asynchronous image thread ended before the engine goes: with images loaded, with a
// response still loading, as the engine's destruction begins, and with no such thread at all.
// Under the sanitizers the leak check tells whether what the thread's end left behind was deleted.
#include "program/ImageReaderEnd.h"
#include "attachments/avatars/AsyncImageResponse.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QRunnable>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using vorlane::quick::AsyncImageResponse;
using vorlane::quick::liveAsyncImageResponses;

namespace {

// Answers after a pause, as a decoding of a large picture would.
class SlowPicture : public QObject, public QRunnable
{
    Q_OBJECT

public:
    // Runs on a thread of the pool it was handed to, and its picture leaves through the done
    // signal, so whoever made the runnable has to be connected before it starts.
    void run() override
    {
        // The pause holds the response open long enough for a test to see the live count at 1 and
        // still begin the thread's end before the answer is there.
        QThread::msleep(300);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        emit done(image);
    }

signals:
    void done(const QImage &image);
};

// Makes one SlowPicture per request and ignores the id and size asked for, so any path under the
// provider's name loads.
class SlowProvider : public QQuickAsyncImageProvider
{
public:
    // Blocks until the pool has run out of work, so no picture is still being made when the
    // provider is gone.
    ~SlowProvider() override { m_pool.waitForDone(); }

    QQuickImageResponse *requestImageResponse(const QString &, const QSize &) override
    {
        return new AsyncImageResponse<SlowPicture>(new SlowPicture, &m_pool);
    }

private:
    QThreadPool m_pool;
};

QThread *imageThread(QQmlEngine &engine)
{
    // Looks among the engine's direct children by class name, as the reader's type is known here
    // only as a string; null means the engine has started no such thread.
    for (QThread *thread : engine.findChildren<QThread *>(Qt::FindDirectChildrenOnly)) {
        if (qstrcmp(thread->metaObject()->className(), ImageReaderEnd::kReaderClass) == 0)
            return thread;
    }
    return nullptr;
}

// The source goes into the QML text unescaped, so it must hold no quote or backslash. A failed
// creation logs its errors and gives null, which callers check. Release the image before its
// engine.
std::unique_ptr<QObject> showImage(QQmlEngine &engine, const QString &source)
{
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\nImage { asynchronous: true; source: \"%1\" }")
                          .arg(source)
                          .toUtf8(),
                      QUrl());
    std::unique_ptr<QObject> image(component.create());
    if (!image)
        qWarning() << component.errors();
    return image;
}

} // namespace

class ImageReaderEndTest : public QObject
{
    Q_OBJECT

private slots:
    void endsTheThreadOfLoadedImages();
    void waitsForAResponseStillLoading();
    void endsAsTheEngineGoes();
    void engineWithoutImageThread();
};

void ImageReaderEndTest::endsTheThreadOfLoadedImages()
{
    QTemporaryDir folder;
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(folder.filePath(QStringLiteral("blue.png"))));
    auto engine = std::make_unique<QQmlEngine>();
    std::unique_ptr<QObject> image = showImage(
        *engine, QUrl::fromLocalFile(folder.filePath(QStringLiteral("blue.png"))).toString());
    QVERIFY(image);
    QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    // A QPointer turns null once the thread object is deleted, so the test can check first that
    // the thread finished and later that nobody kept it.
    const QPointer<QThread> thread = imageThread(*engine);
    QVERIFY(thread && thread->isRunning());
    QCOMPARE(ImageReaderEnd::endThreads(engine.get()), 1);
    QVERIFY(thread->isFinished());
    image.reset();
    engine.reset();
    QVERIFY(thread.isNull());
}

void ImageReaderEndTest::waitsForAResponseStillLoading()
{
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImageProvider(QStringLiteral("slow"), new SlowProvider);
    std::unique_ptr<QObject> image = showImage(*engine, QStringLiteral("image://slow/picture"));
    QVERIFY(image);
    // Ending the thread before the request has reached the provider would test nothing; a count of
    // 1 proves a response is open.
    QTRY_COMPARE(liveAsyncImageResponses.load(), 1);
    QCOMPARE(ImageReaderEnd::endThreads(engine.get()), 1);
    // Handled and deleted on the image thread before it ended.
    QCOMPARE(liveAsyncImageResponses.load(), 0);
    image.reset();
    engine.reset();
}

void ImageReaderEndTest::endsAsTheEngineGoes()
{
    auto engine = std::make_unique<QQmlEngine>();
    ImageReaderEnd::endThreadsOnDestruction(engine.get());
    engine->addImageProvider(QStringLiteral("slow"), new SlowProvider);
    std::unique_ptr<QObject> image = showImage(*engine, QStringLiteral("image://slow/picture"));
    QVERIFY(image);
    QTRY_COMPARE(liveAsyncImageResponses.load(), 1);
    const QPointer<QThread> thread = imageThread(*engine);
    QVERIFY(thread);
    // Connected after the end, so called after it, before the engine's children go.
    bool endedFirst = false;
    // The thread pointer is tested first: were the thread already deleted here, endedFirst would
    // stay false and the test would fail instead of reading a dead object.
    QObject::connect(engine.get(), &QObject::destroyed, engine.get(),
                     [&] { endedFirst = thread && thread->isFinished(); });
    image.reset();
    engine.reset();
    QVERIFY(endedFirst);
    QVERIFY(thread.isNull());
    QCOMPARE(liveAsyncImageResponses.load(), 0);
}

void ImageReaderEndTest::engineWithoutImageThread()
{
    QQmlEngine engine;
    // An engine that loaded no image and a null engine both count 0 ended threads.
    QCOMPARE(ImageReaderEnd::endThreads(&engine), 0);
    QCOMPARE(ImageReaderEnd::endThreads(nullptr), 0);
}

VORLANE_GUI_TEST_MAIN(ImageReaderEndTest)
#include "ImageReaderEndTest.moc"
