// A video shown in a window of the software scene graph (the offscreen platform draws with it):
// the player's pictures reach the output item through a painted view in its place, fitted inside
// it under its other children; a new output takes the view over; where pictures go in a box; and
// each pixel format's frame converted to RGB as ffmpeg converts the same bytes.
#include "attachments/media/player/SoftwareVideoView.h"
#include "attachments/media/player/DecryptMediaPlayer.h"
#include "support/MediaTools.h"
#include "support/TestMain.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFrameTimeoutMs = 30000;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// One frame of ffmpeg's test pattern as raw bytes of pixelFormat (an ffmpeg pix_fmt name).
QByteArray rawPattern(const QString &folder, const QString &pixelFormat)
{
    const QString file = folder + u"/pattern."_s + pixelFormat;
    const MediaTools::Result made = MediaTools::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=%1x%2"_s.arg(kWidth).arg(kHeight),
         u"-frames:v"_s, u"1"_s, u"-pix_fmt"_s, pixelFormat, u"-f"_s, u"rawvideo"_s, file});
    QFile raw(file);
    return made.ok && raw.open(QIODevice::ReadOnly) ? raw.readAll() : QByteArray();
}

// ffmpeg's RGB of those bytes.
QByteArray ffmpegRgb(const QString &folder, const QString &pixelFormat)
{
    const QString out = folder + u"/pattern."_s + pixelFormat + u".rgb"_s;
    const MediaTools::Result made = MediaTools::ffmpeg(
        {u"-f"_s, u"rawvideo"_s, u"-pix_fmt"_s, pixelFormat, u"-s"_s,
         u"%1x%2"_s.arg(kWidth).arg(kHeight), u"-i"_s, folder + u"/pattern."_s + pixelFormat,
         u"-pix_fmt"_s, u"rgb24"_s, u"-f"_s, u"rawvideo"_s, out});
    QFile raw(out);
    return made.ok && raw.open(QIODevice::ReadOnly) ? raw.readAll() : QByteArray();
}

bool reddish(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

} // namespace

Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)

class SoftwareVideoViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixtures.isValid());
        const MediaTools::Result made = MediaTools::ffmpeg(
            {u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=red:s=320x240:rate=25:duration=3"_s, u"-c:v"_s,
             u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s,
             m_fixtures.filePath(u"red.mp4"_s)});
        QVERIFY2(made.ok, qPrintable(made.error));
    }

    void fitted_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("wider box")
            << QSizeF(320, 240) << QRectF(0, 0, 400, 240) << QRectF(40, 0, 320, 240);
        QTest::newRow("taller box, scaled down")
            << QSizeF(640, 480) << QRectF(0, 0, 320, 480) << QRectF(0, 120, 320, 240);
        QTest::newRow("offset box, scaled up")
            << QSizeF(16, 9) << QRectF(10, 10, 160, 90) << QRectF(10, 10, 160, 90);
        QTest::newRow("no picture") << QSizeF() << QRectF(0, 0, 10, 10) << QRectF();
        QTest::newRow("no box") << QSizeF(4, 3) << QRectF() << QRectF();
    }

    void fitted()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, box);
        QFETCH(QRectF, expected);
        QCOMPARE(SoftwareVideoView::fitted(picture, box), expected);
    }

    void picture_data()
    {
        using F = QVideoFrameFormat;
        QTest::addColumn<F::PixelFormat>("format");
        QTest::addColumn<QString>("ffmpegFormat");
        // Each plane's bytes per row and rows, packed as ffmpeg writes them.
        QTest::addColumn<QList<QSize>>("planes");
        const int w = kWidth;
        const int h = kHeight;
        QTest::newRow("I420") << F::Format_YUV420P << u"yuv420p"_s
                              << QList<QSize> {{w, h}, {w / 2, h / 2}, {w / 2, h / 2}};
        QTest::newRow("NV12") << F::Format_NV12 << u"nv12"_s << QList<QSize> {{w, h}, {w, h / 2}};
        QTest::newRow("NV21") << F::Format_NV21 << u"nv21"_s << QList<QSize> {{w, h}, {w, h / 2}};
        QTest::newRow("P010") << F::Format_P010 << u"p010le"_s
                              << QList<QSize> {{2 * w, h}, {2 * w, h / 2}};
        QTest::newRow("UYVY") << F::Format_UYVY << u"uyvy422"_s << QList<QSize> {{2 * w, h}};
        QTest::newRow("YUYV") << F::Format_YUYV << u"yuyv422"_s << QList<QSize> {{2 * w, h}};
        QTest::newRow("ARGB") << F::Format_ARGB8888 << u"argb"_s << QList<QSize> {{4 * w, h}};
        QTest::newRow("BGRA") << F::Format_BGRA8888 << u"bgra"_s << QList<QSize> {{4 * w, h}};
        QTest::newRow("XBGR") << F::Format_XBGR8888 << u"0bgr"_s << QList<QSize> {{4 * w, h}};
        QTest::newRow("RGBX") << F::Format_RGBX8888 << u"rgb0"_s << QList<QSize> {{4 * w, h}};
    }

    void picture()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        QFETCH(QString, ffmpegFormat);
        QFETCH(QList<QSize>, planes);
        const QByteArray raw = rawPattern(m_fixtures.path(), ffmpegFormat);
        const QByteArray expected = ffmpegRgb(m_fixtures.path(), ffmpegFormat);
        QCOMPARE(expected.size(), kWidth * kHeight * 3);
        QVideoFrame frame(QVideoFrameFormat(QSize(kWidth, kHeight), format));
        QVERIFY(frame.map(QVideoFrame::WriteOnly));
        QCOMPARE(frame.planeCount(), planes.size());
        int offset = 0;
        for (int plane = 0; plane < planes.size(); ++plane) {
            const QSize packed = planes.at(plane);
            for (int row = 0; row < packed.height(); ++row) {
                QVERIFY(offset + packed.width() <= raw.size());
                std::memcpy(frame.bits(plane) + row * frame.bytesPerLine(plane),
                            raw.constData() + offset, packed.width());
                offset += packed.width();
            }
        }
        QCOMPARE(offset, raw.size());
        frame.unmap();

        const QImage shown = SoftwareVideoView::picture(frame);
        QCOMPARE(shown.size(), QSize(kWidth, kHeight));
        // ffmpeg rounds, and for some layouts interpolates its chroma, a little differently: a
        // few levels on average (a wrong matrix, range or sample order is tens).
        qint64 difference = 0;
        int largest = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const QRgb pixel = shown.pixel(x, y);
                const auto *want
                    = reinterpret_cast<const uchar *>(expected.constData()) + (y * kWidth + x) * 3;
                for (const int d :
                     {qRed(pixel) - want[0], qGreen(pixel) - want[1], qBlue(pixel) - want[2]}) {
                    difference += qAbs(d);
                    largest = qMax(largest, qAbs(d));
                }
            }
        const double mean = double(difference) / (kWidth * kHeight * 3);
        QVERIFY2(mean < 4, qPrintable(u"mean %1, largest %2"_s.arg(mean).arg(largest)));
    }

    // The output's own children (the controls) stay over the picture; the box beside the
    // picture stays the window's.
    void showsThePicturesInTheOutput()
    {
        QQuickWindow window;
        window.resize(400, 240);
        window.setColor(Qt::white);
        QCOMPARE(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        auto *output = new QQuickItem(window.contentItem());
        output->setSize(QSizeF(400, 240));
        auto *controls = new QQuickItem(output);
        controls->setSize(QSizeF(400, 40));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        DecryptMediaPlayer player;
        player.setVideoOutput(output);
        QCOMPARE(player.videoOutput(), output);
        const auto views = output->findChildren<SoftwareVideoView *>();
        QCOMPARE(views.size(), 1);
        SoftwareVideoView *view = views.first();
        QCOMPARE(view->size(), output->size());
        QVERIFY(view->z() < controls->z());
        player.setSource(QUrl::fromLocalFile(m_fixtures.filePath(u"red.mp4"_s)));
        player.play();
        QVERIFY(QTest::qWaitFor([&] { return view->hasFrame(); }, kFrameTimeoutMs));
        QImage shown;
        QVERIFY(QTest::qWaitFor(
            [&] {
                shown = window.grabWindow();
                return !shown.isNull() && reddish(shown.pixel(200, 120));
            },
            kFrameTimeoutMs));
        QVERIFY(reddish(shown.pixel(45, 120)));
        QCOMPARE(shown.pixel(20, 120), qRgb(255, 255, 255));
        QCOMPARE(shown.pixel(380, 120), qRgb(255, 255, 255));

        // Another output takes the view over; the first shows nothing more.
        auto *second = new QQuickItem(window.contentItem());
        second->setSize(QSizeF(100, 100));
        player.setVideoOutput(second);
        QCOMPARE(player.videoOutput(), second);
        QTRY_VERIFY(output->findChildren<SoftwareVideoView *>().isEmpty());
        QCOMPARE(second->findChildren<SoftwareVideoView *>().size(), 1);
        player.setVideoOutput(nullptr);
        QCOMPARE(player.videoOutput(), nullptr);
        QTRY_VERIFY(second->findChildren<SoftwareVideoView *>().isEmpty());
        player.stop();
    }

private:
    QTemporaryDir m_fixtures;
};

VORLANE_GUI_TEST_MAIN(SoftwareVideoViewTest)
#include "SoftwareVideoViewTest.moc"
