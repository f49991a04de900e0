// The "videoPreview" image provider: responses delivered from its pool with the first picture
// of a local video, upright at the video's resolution, and a finished response without a
// picture for what is no video.
#include "attachments/media/VideoPreviewImageProvider.h"
#include "support/MediaTools.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using vorlane::quick::VideoPreviewImageProvider;

namespace {

constexpr int responseTimeoutMs = 60000;

// The image of a finished response; null when it delivered none.
QImage imageOf(const QQuickImageResponse &response)
{
    const std::unique_ptr<QQuickTextureFactory> factory(response.textureFactory());
    return factory ? factory->image() : QImage();
}

} // namespace

class VideoPreviewProviderTest : public QObject
{
    Q_OBJECT

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString error;
        QVERIFY2(MediaTools::makeVideo(path(u"landscape.mp4"_s), 640, 360, 0.4, {}, {}, &error),
                 qPrintable(error));
        // A phone's portrait video: landscape pictures and a display matrix of 90 degrees.
        QVERIFY(MediaTools::ffmpeg({u"-i"_s, path(u"landscape.mp4"_s), u"-c"_s, u"copy"_s,
                                    u"-metadata:s:v:0"_s, u"rotate=90"_s, path(u"portrait.mp4"_s)})
                    .ok);
        QVERIFY(writeFile(path(u"notes.mp4"_s), "not a video\n"));
    }

    void responses_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected"); // invalid: no picture
        QTest::newRow("landscape, size ignored")
            << u"landscape.mp4"_s << QSize(100, 50) << QSize(640, 360);
        QTest::newRow("portrait upright") << u"portrait.mp4"_s << QSize(-1, -1) << QSize(360, 640);
        QTest::newRow("not a video") << u"notes.mp4"_s << QSize(100, 100) << QSize();
        QTest::newRow("missing file") << u"missing.mp4"_s << QSize(100, 100) << QSize();
    }

    void responses()
    {
        QFETCH(QString, file);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        VideoPreviewImageProvider provider;
        const std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(path(file), requested));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        QVERIFY(finished.wait(responseTimeoutMs));
        const QImage image = imageOf(*response);
        QCOMPARE(image.isNull(), !expected.isValid());
        if (expected.isValid())
            QCOMPARE(image.size(), expected);
        QVERIFY(response->errorString().isEmpty());
    }

    // The engine deletes the responses it no longer needs; their jobs still run to their end.
    void responseDeletedWhileItsJobRuns()
    {
        auto provider = std::make_unique<VideoPreviewImageProvider>();
        std::unique_ptr<QQuickImageResponse> kept;
        for (int i = 0; i < 8; ++i)
            delete provider->requestImageResponse(path(u"landscape.mp4"_s), QSize());
        kept.reset(provider->requestImageResponse(path(u"portrait.mp4"_s), QSize()));
        QSignalSpy finished(kept.get(), &QQuickImageResponse::finished);
        QVERIFY(finished.wait(responseTimeoutMs));
        QCOMPARE(imageOf(*kept).size(), QSize(360, 640));
        // Destroying the provider waits for its pool.
        provider.reset();
    }
};

VORLANE_GUI_TEST_MAIN(VideoPreviewProviderTest)
#include "VideoPreviewProviderTest.moc"
