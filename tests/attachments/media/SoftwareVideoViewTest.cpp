// A video shown in a window of the software scene graph (the offscreen platform draws with it):
// the player's pictures reach the output item through a painted view in its place, fitted inside
// it under its other children; a new output takes the view over; where pictures go in a box; and
// each pixel format's frame converted to RGB as ffmpeg converts the same bytes, by the frame's
// matrix and range; formats without a conversion show nothing and say so once.
#include "attachments/media/player/SoftwareVideoView.h"
#include "attachments/media/player/DecryptMediaPlayer.h"
#include "attachments/media/player/VideoFrameConverter.h"
#include "support/MediaTools.h"
#include "support/TestMain.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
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

// ffmpeg's RGB of those bytes, its chroma interpolated bilinearly as the view's is, read by the
// matrix and range of the scale filter's options given (in_color_matrix, in_range).
QByteArray ffmpegRgb(const QString &folder, const QString &pixelFormat, const QString &reading)
{
    const QString out = folder + u"/pattern."_s + pixelFormat + u".rgb"_s;
    QStringList arguments {u"-f"_s,       u"rawvideo"_s,
                           u"-pix_fmt"_s, pixelFormat,
                           u"-s"_s,       u"%1x%2"_s.arg(kWidth).arg(kHeight),
                           u"-i"_s,       folder + u"/pattern."_s + pixelFormat};
    arguments << u"-vf"_s
              << u"scale=flags=bilinear"_s + (reading.isEmpty() ? QString() : u":"_s + reading);
    arguments << u"-pix_fmt"_s << u"rgb24"_s << u"-f"_s << u"rawvideo"_s << out;
    const MediaTools::Result made = MediaTools::ffmpeg(arguments);
    QFile raw(out);
    return made.ok && raw.open(QIODevice::ReadOnly) ? raw.readAll() : QByteArray();
}

// A frame of the surface holding raw, whose planes are packed rows of the sizes given (bytes per
// row, rows) in ffmpeg's plane order; invalid where they do not fill the frame's planes.
QVideoFrame frameOf(const QVideoFrameFormat &surface, const QByteArray &raw,
                    const QList<QSize> &planes)
{
    QVideoFrame frame(surface);
    if (!frame.map(QVideoFrame::WriteOnly) || frame.planeCount() != planes.size())
        return {};
    // ffmpeg's order of the chroma planes is U, V; YV12's is V, U.
    const QList<int> order = surface.pixelFormat() == QVideoFrameFormat::Format_YV12
        ? QList<int> {0, 2, 1}
        : QList<int> {0, 1, 2};
    int offset = 0;
    for (int plane = 0; plane < planes.size(); ++plane) {
        const QSize packed = planes.at(plane);
        const int target = order.at(plane);
        if (packed.width() > frame.bytesPerLine(target))
            return {};
        for (int row = 0; row < packed.height(); ++row) {
            if (offset + packed.width() > raw.size())
                return {};
            std::memcpy(frame.bits(target) + row * frame.bytesPerLine(target),
                        raw.constData() + offset, packed.width());
            offset += packed.width();
        }
    }
    frame.unmap();
    return offset == raw.size() ? frame : QVideoFrame();
}

bool reddish(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

} // namespace

Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)
Q_DECLARE_METATYPE(QVideoFrameFormat::ColorSpace)
Q_DECLARE_METATYPE(QVideoFrameFormat::ColorRange)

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
        QTest::addColumn<F::ColorSpace>("colorSpace");
        QTest::addColumn<F::ColorRange>("colorRange");
        // The same reading for ffmpeg's scale filter; empty: its default (BT.601, video range).
        // (Not 4:2:2 planar and 10-bit 4:2:0: the frames Qt 6.4 allocates for them have rows too
        // short.)
        QTest::addColumn<QString>("reading");
        const int w = kWidth;
        const int h = kHeight;
        const QList<QSize> i420 {{w, h}, {w / 2, h / 2}, {w / 2, h / 2}};
        const QList<QSize> nv12 {{w, h}, {w, h / 2}};
        const auto row = [](const char *name, F::PixelFormat format, const QString &ffmpegFormat,
                            const QList<QSize> &planes) {
            QTest::newRow(name) << format << ffmpegFormat << planes << F::ColorSpace_Undefined
                                << F::ColorRange_Unknown << QString();
        };
        row("I420", F::Format_YUV420P, u"yuv420p"_s, i420);
        row("YV12", F::Format_YV12, u"yuv420p"_s, i420);
        row("NV12", F::Format_NV12, u"nv12"_s, nv12);
        row("NV21", F::Format_NV21, u"nv21"_s, nv12);
        row("P010", F::Format_P010, u"p010le"_s, {{2 * w, h}, {2 * w, h / 2}});
        row("P016", F::Format_P016, u"p016le"_s, {{2 * w, h}, {2 * w, h / 2}});
        row("UYVY", F::Format_UYVY, u"uyvy422"_s, {{2 * w, h}});
        row("YUYV", F::Format_YUYV, u"yuyv422"_s, {{2 * w, h}});
        row("Y8", F::Format_Y8, u"gray"_s, {{w, h}});
        row("ARGB", F::Format_ARGB8888, u"argb"_s, {{4 * w, h}});
        row("BGRA", F::Format_BGRA8888, u"bgra"_s, {{4 * w, h}});
        row("XRGB", F::Format_XRGB8888, u"0rgb"_s, {{4 * w, h}});
        row("XBGR", F::Format_XBGR8888, u"0bgr"_s, {{4 * w, h}});
        row("RGBX", F::Format_RGBX8888, u"rgb0"_s, {{4 * w, h}});
        QTest::newRow("I420 BT.709")
            << F::Format_YUV420P << u"yuv420p"_s << i420 << F::ColorSpace_BT709
            << F::ColorRange_Video << u"in_color_matrix=bt709:in_range=limited"_s;
        QTest::newRow("NV12 full range")
            << F::Format_NV12 << u"nv12"_s << nv12 << F::ColorSpace_BT601 << F::ColorRange_Full
            << u"in_color_matrix=bt601:in_range=full"_s;
        QTest::newRow("NV12 BT.709 full range")
            << F::Format_NV12 << u"nv12"_s << nv12 << F::ColorSpace_BT709 << F::ColorRange_Full
            << u"in_color_matrix=bt709:in_range=full"_s;
        QTest::newRow("I420 BT.2020")
            << F::Format_YUV420P << u"yuv420p"_s << i420 << F::ColorSpace_BT2020
            << F::ColorRange_Video << u"in_color_matrix=bt2020:in_range=limited"_s;
    }

    void picture()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        QFETCH(QString, ffmpegFormat);
        QFETCH(QList<QSize>, planes);
        QFETCH(QVideoFrameFormat::ColorSpace, colorSpace);
        QFETCH(QVideoFrameFormat::ColorRange, colorRange);
        QFETCH(QString, reading);
        const QByteArray raw = rawPattern(m_fixtures.path(), ffmpegFormat);
        const QByteArray expected = ffmpegRgb(m_fixtures.path(), ffmpegFormat, reading);
        QCOMPARE(expected.size(), kWidth * kHeight * 3);
        QVideoFrameFormat surface(QSize(kWidth, kHeight), format);
        surface.setColorSpace(colorSpace);
        surface.setColorRange(colorRange);
        const QVideoFrame frame = frameOf(surface, raw, planes);
        QVERIFY(frame.isValid());

        VideoFrameConverter converter;
        const QImage shown = converter.picture(frame);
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
        // Alpha only where the frame has it, and opaque there.
        QCOMPARE(shown.hasAlphaChannel(),
                 format == QVideoFrameFormat::Format_ARGB8888
                     || format == QVideoFrameFormat::Format_BGRA8888);
        QCOMPARE(qAlpha(shown.pixel(kWidth / 2, kHeight / 2)), 255);

        // The same converter given the bytes in the other range, a frame of another size, and
        // then this frame again.
        QVideoFrameFormat otherRange = surface;
        otherRange.setColorRange(colorRange == QVideoFrameFormat::ColorRange_Full
                                     ? QVideoFrameFormat::ColorRange_Video
                                     : QVideoFrameFormat::ColorRange_Full);
        const QImage reread = converter.picture(frameOf(otherRange, raw, planes));
        const bool yuv = !ffmpegFormat.contains(u"rgb"_s) && !ffmpegFormat.contains(u"bgr"_s)
            && ffmpegFormat != u"gray"_s;
        QCOMPARE(reread != shown, yuv);
        QVideoFrameFormat smaller = surface;
        smaller.setFrameSize(QSize(kWidth / 2, kHeight / 2));
        QCOMPARE(converter.picture(QVideoFrame(smaller)).size(), smaller.frameSize());
        QCOMPARE(converter.picture(frame), shown);
    }

    // Frames of a format without a conversion show nothing, with one log line for the format.
    void unconvertedFormat()
    {
        QVideoFrame frame(
            QVideoFrameFormat(QSize(kWidth, kHeight), QVideoFrameFormat::Format_AYUV));
        VideoFrameConverter converter;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"No conversion of the video format"_s));
        QVERIFY(converter.picture(frame).isNull());
        QTest::failOnWarning(QRegularExpression(u"No conversion"_s));
        QVERIFY(converter.picture(frame).isNull());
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
