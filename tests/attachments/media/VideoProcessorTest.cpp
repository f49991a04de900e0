/*
 * Checks the resizing, previews and duration readings of VideoProcessor on files that ffmpeg
 * makes. The setup slot writes the fixtures once into a temporary folder, and the later slots pick
 * from them by name. Results are judged from outside: codecs, sizes, rotation, picture times and
 * SSIM are read back from the written file through MediaTools, and previews are compared with a
 * picture that ffmpeg extracts. A failed compression must also leave no output file behind.
 */
#include "attachments/media/VideoProcessor.h"
#include "attachments/media/VideoGeometry.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/MediaTools.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using vorlane::VideoProcessor;

namespace {

// The re-encode must keep the picture: testsrc2 at the constant quality 23 stays far above.
constexpr double minimumSsim = 0.95;

// Returns the first stream of the type. Without one the object is empty, so looking up its codec
// name gives an empty string; reencodesToTheLimit() relies on that to check that a silent source
// stays silent.
QJsonObject streamOfType(const QString &path, const QString &type)
{
    const QJsonArray streams = MediaTools::streams(path);
    for (const QJsonValue &stream : streams) {
        if (stream[u"codec_type"_s].toString() == type)
            return stream.toObject();
    }
    return {};
}

// Keeps the order of the streams, so comparing two lists checks their positions as well as their
// codecs.
QStringList codecsOf(const QString &path)
{
    QStringList codecs;
    const QJsonArray streams = MediaTools::streams(path);
    for (const QJsonValue &stream : streams)
        codecs.append(stream[u"codec_name"_s].toString());
    return codecs;
}

// Mean difference per channel of two images of one size, 0 to 255.
double meanDifference(const QImage &a, const QImage &b)
{
    // RGB888 has three bytes a pixel, which is why the inner loop runs to width * 3. Rows are
    // fetched one by one because QImage pads them to four-byte boundaries. The size of the first
    // image bounds the reads from both, so callers compare the sizes first.
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row);
        const uchar *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += qAbs(int(p[i]) - int(q[i]));
    }
    return double(sum) / (qint64(x.width()) * x.height() * 3);
}

} // namespace

// Bytes in memory as a device that counts what is read of it.
class ReadCountingBuffer : public QBuffer
{
public:
    explicit ReadCountingBuffer(const QByteArray &bytes)
    {
        // setData() must come before open(), because QBuffer refuses new data while it is open.
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
    qint64 bytesRead = 0;

protected:
    // Counts the bytes handed out, so a range read again after a seek counts twice and a range
    // skipped by a seek not at all. A negative result reports an error and must not lower the
    // count.
    qint64 readData(char *data, qint64 length) override
    {
        const qint64 read = QBuffer::readData(data, length);
        bytesRead += qMax<qint64>(0, read);
        return read;
    }
};

// The slots share the fixtures of initTestCase(); if that slot fails, Qt Test runs none of the
// tests. Each test that writes a video uses its own output name, so no test depends on the result
// of another.
class VideoProcessorTest : public QObject
{
    Q_OBJECT

private:
    QString fixture(const QString &name) const { return m_dir.filePath(name); }
    // The prefix keeps an output apart from the fixture of the same name: hd.mp4 is re-encoded to
    // out-hd.mp4 in the same folder.
    QString output(const QString &name) const { return m_dir.filePath(u"out-"_s + name); }
    // Width and height are the box that the picture is fitted into, not its exact size: 1920x1080
    // in 1280x1280 gives 1280x720.
    bool compress(const QString &input, const QString &out, int width, int height)
    {
        VideoProcessor processor;
        return processor.compressToResolution(input.toUtf8(), out.toUtf8(), width, height);
    }

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString error;
        // The tone outlasts the 0.6 s of pictures; -shortest ends the file with the shorter of the
        // two.
        const QStringList aac {u"-c:a"_s, u"aac"_s, u"-shortest"_s};
        QVERIFY2(MediaTools::makeVideo(fixture(u"hd.mp4"_s), 1920, 1080, 0.6, MediaTools::tone(1),
                                       aac, &error),
                 qPrintable(error));
        QVERIFY2(MediaTools::makeVideo(fixture(u"wide.mp4"_s), 1366, 768, 0.4, {}, {}, &error),
                 qPrintable(error));
        QVERIFY2(MediaTools::makeVideo(fixture(u"long.mp4"_s), 640, 360, 8, {},
                                       {u"-preset"_s, u"ultrafast"_s}, &error),
                 qPrintable(error));
        // ffmpeg 5.1 turns the "rotate" tag into a display matrix when it copies the stream.
        QVERIFY2(MediaTools::makeVideo(fixture(u"upright.mp4"_s), 640, 360, 0.4, {}, {}, &error),
                 qPrintable(error));
        QVERIFY(
            MediaTools::ffmpeg({u"-i"_s, fixture(u"upright.mp4"_s), u"-c"_s, u"copy"_s,
                                u"-metadata:s:v:0"_s, u"rotate=90"_s, fixture(u"rotated.mp4"_s)})
                .ok);
        // Checks the fixture itself: had the tag been dropped, the rotation tests would run on an
        // ordinary landscape video.
        QCOMPARE(MediaTools::rotation(fixture(u"rotated.mp4"_s)), 90);
        // Pictures held back by the decoder: B-frames in a pyramid.
        QVERIFY2(MediaTools::makeVideo(fixture(u"bframes.mp4"_s), 640, 360, 2, {},
                                       {u"-preset"_s, u"veryfast"_s, u"-bf"_s, u"3"_s}, &error),
                 qPrintable(error));
        // Makes sure the encoder did reorder pictures, since otherwise drainsReorderedPictures()
        // would have nothing held back to drain.
        QVERIFY(streamOfType(fixture(u"bframes.mp4"_s), u"video"_s)[u"has_b_frames"_s].toInt() > 0);
        // A single picture that the decoder holds back until the input ends.
        QVERIFY2(MediaTools::makeVideo(
                     fixture(u"one-picture.mp4"_s), 320, 240, 1, {},
                     {u"-frames:v"_s, u"1"_s, u"-preset"_s, u"medium"_s, u"-bf"_s, u"3"_s}, &error),
                 qPrintable(error));

        const QString subtitles = fixture(u"subtitles.srt"_s);
        QVERIFY(writeFile(subtitles, "1\n00:00:00,000 --> 00:00:00,800\nHello\n\n"));
        // The inputs are numbered 0 for the pattern, 1 for the tone and 2 for the subtitles. The
        // tone is mapped twice, once as PCM and once as AAC, to have one audio track that is left
        // out and one that is copied.
        QVERIFY2(MediaTools::makeVideo(fixture(u"tracks.mkv"_s), 640, 360, 1,
                                       MediaTools::tone(1) + QStringList {u"-i"_s, subtitles},
                                       {u"-map"_s, u"0:v"_s, u"-map"_s, u"1:a"_s, u"-map"_s,
                                        u"1:a"_s, u"-map"_s, u"2:s"_s, u"-c:a:0"_s, u"pcm_s16le"_s,
                                        u"-c:a:1"_s, u"aac"_s, u"-c:s"_s, u"srt"_s},
                                       &error),
                 qPrintable(error));
        // The order matters beyond this check: leavesOutWhatMp4CannotHold() expects these stream
        // indexes, 0 to 3, in the log.
        QCOMPARE(codecsOf(fixture(u"tracks.mkv"_s)),
                 QStringList({u"h264"_s, u"pcm_s16le"_s, u"aac"_s, u"subrip"_s}));

        QVERIFY(MediaTools::ffmpeg(MediaTools::tone(1)
                                   + QStringList {u"-c:a"_s, u"aac"_s, fixture(u"audio.mp4"_s)})
                    .ok);
        // The first picture comes after some 250 audio packets; 7.7 s in all.
        QVERIFY(MediaTools::ffmpeg(MediaTools::tone(7.7)
                                   + QStringList {u"-itsoffset"_s, u"6"_s, u"-i"_s,
                                                  fixture(u"hd.mp4"_s), u"-map"_s, u"0:a"_s,
                                                  u"-map"_s, u"1:v"_s, u"-c:v"_s, u"copy"_s,
                                                  u"-c:a"_s, u"aac"_s, fixture(u"late.mp4"_s)})
                    .ok);
        // Written as a stream, a Matroska file states no duration.
        const MediaTools::Result piped = MediaTools::ffmpeg(
            MediaTools::testPattern(320, 240, 1)
            + QStringList {u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-f"_s,
                           u"matroska"_s, u"pipe:1"_s});
        QVERIFY(piped.ok);
        // The bytes went through standard output, where the muxer cannot seek back to fill in the
        // duration.
        QVERIFY(writeFile(fixture(u"piped.mkv"_s), piped.output));
    }

    void aspectRatio_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("limit");
        QTest::addColumn<QSize>("expected");
        // A square box serves both orientations: a landscape source is bound by the width, a
        // portrait one by the height.
        const QSize square(1280, 1280);
        QTest::newRow("landscape 1080p") << QSize(1920, 1080) << square << QSize(1280, 720);
        QTest::newRow("portrait 1080p") << QSize(1080, 1920) << square << QSize(720, 1280);
        QTest::newRow("1366x768 rounds 719.65 up")
            << QSize(1366, 768) << square << QSize(1280, 720);
        // The limit is a target and not just a ceiling, so a smaller source grows to fill it.
        QTest::newRow("square enlarges") << QSize(1000, 1000) << square << QSize(1280, 1280);
        // Sides must be even, as 4:2:0 pictures store one chroma sample for two pixels in each
        // direction; 1281 therefore becomes 1280.
        QTest::newRow("odd side becomes even")
            << QSize(1000, 1000) << QSize(1281, 1281) << QSize(1280, 1280);
        // 1280 * 1081 / 1920 is 720.67, which rounds to the odd 721 and has to end at 720.
        QTest::newRow("odd rounded height") << QSize(1920, 1081) << square << QSize(1280, 720);
        // A default QSize is invalid (-1 by -1), which differs from an empty 0x0 result.
        QTest::newRow("no height") << QSize(1920, 0) << square << QSize();
    }

    void aspectRatio()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, limit);
        QFETCH(QSize, expected);
        QCOMPARE(vorlane::calculateAspectRatio(source.width(), source.height(), limit.width(),
                                               limit.height()),
                 expected);
    }

    void reencodesToTheLimit_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<bool>("withAudio");
        QTest::newRow("1920x1080 with audio") << u"hd.mp4"_s << QSize(1280, 720) << true;
        // At 1366x768 the exact height would be 719.65, so this row takes the rounding case of
        // aspectRatio_data() through a real encode.
        QTest::newRow("1366x768") << u"wide.mp4"_s << QSize(1280, 720) << false;
    }

    void reencodesToTheLimit()
    {
        QFETCH(QString, source);
        QFETCH(QSize, expected);
        QFETCH(bool, withAudio);
        const QString out = output(source);
        QVERIFY(compress(fixture(source), out, 1280, 1280));

        const QJsonObject video = streamOfType(out, u"video"_s);
        QCOMPARE(video[u"codec_name"_s].toString(), u"h264"_s);
        QCOMPARE(video[u"pix_fmt"_s].toString(), u"yuv420p"_s);
        QCOMPARE(QSize(video[u"width"_s].toInt(), video[u"height"_s].toInt()), expected);
        // Without audio the lookup in the empty object gives an empty string, which equals
        // QString().
        QCOMPARE(streamOfType(out, u"audio"_s)[u"codec_name"_s].toString(),
                 withAudio ? u"aac"_s : QString());
        // libx264 states its settings in an SEI message of the stream.
        QVERIFY(readFile(out).contains("crf=23.0"));
        // Every picture at the time the source gave it.
        QCOMPARE(MediaTools::framePtsTimes(out), MediaTools::framePtsTimes(fixture(source)));
        const double ssim = MediaTools::ssim(out, fixture(source));
        QVERIFY2(ssim >= minimumSsim, qPrintable(u"SSIM %1"_s.arg(ssim)));
    }

    // The rotation has to stay in the display matrix while the stored pictures keep their
    // landscape shape.
    void keepsTheRotation()
    {
        const QString out = output(u"rotated.mp4"_s);
        QVERIFY(compress(fixture(u"rotated.mp4"_s), out, 320, 320));
        QCOMPARE(MediaTools::rotation(out), 90);
        const QJsonObject video = streamOfType(out, u"video"_s);
        // 640x360 fitted into 320x320 is 320x180. Pictures turned before encoding would come out
        // as 180x320, and with the matrix kept they would be shown turned twice.
        QCOMPARE(QSize(video[u"width"_s].toInt(), video[u"height"_s].toInt()), QSize(320, 180));
        // Upright, the output matches the upright source.
        const double ssim = MediaTools::ssim(out, fixture(u"rotated.mp4"_s));
        QVERIFY2(ssim >= minimumSsim, qPrintable(u"SSIM %1"_s.arg(ssim)));
    }

    // A decoder that reorders pictures still holds some when the packets run out. They come out
    // when it is flushed at the end; without that step the last times would be missing from the
    // output.
    void drainsReorderedPictures()
    {
        const QString out = output(u"bframes.mp4"_s);
        QVERIFY(compress(fixture(u"bframes.mp4"_s), out, 320, 320));
        const QList<double> source = MediaTools::framePtsTimes(fixture(u"bframes.mp4"_s));
        // Two seconds at 25 pictures a second. The fixed count also rules out two empty lists
        // comparing equal below.
        QCOMPARE(source.size(), 50);
        QCOMPARE(MediaTools::framePtsTimes(out), source);
    }

    void leavesOutWhatMp4CannotHold()
    {
        LogCapture log;
        const QString out = output(u"tracks.mp4"_s);
        QVERIFY(compress(fixture(u"tracks.mkv"_s), out, 320, 320));
        QCOMPARE(codecsOf(out), QStringList({u"h264"_s, u"aac"_s}));
        // The messages number streams as the source does, so AAC is stream 2 here although it is
        // the second stream, index 1, of the output.
        QVERIFY(log.contains(u"Skipping stream 1 with codec pcm_s16le"_s));
        QVERIFY(log.contains(u"Skipping stream 3 with codec subrip"_s));
        QVERIFY(log.contains(u"Copying stream 2 (type: audio)"_s));
    }

    // The source opens and has a valid stream, so the failure comes from the lack of video alone.
    void audioOnlyFails()
    {
        LogCapture log;
        const QString out = output(u"audio.mp4"_s);
        QVERIFY(!compress(fixture(u"audio.mp4"_s), out, 1280, 1280));
        QVERIFY(log.contains(u"compressToResolution No video stream found"_s));
        QVERIFY(!QFile::exists(out));
    }

    void writeErrorFails()
    {
        LogCapture log;
        const QString out = output(u"full-disk.mp4"_s);
        bool done;
        {
            // The limit object lives just for this block, around the compression. The test relies
            // on the re-encoded video being larger than 16 KiB, so that a write fails partway.
            const FileSizeLimit limit(16 * 1024);
            done = compress(fixture(u"hd.mp4"_s), out, 1280, 1280);
        }
        QVERIFY(!done);
        QVERIFY(!QFile::exists(out));
    }

    // The compression runs on a thread of its own because an interruption request belongs to one
    // QThread.
    void stopRequestFails()
    {
        const QString out = output(u"stopped.mp4"_s);
        QSemaphore asked;
        // Starts as true, so the check below fails unless compress() ran and returned false.
        bool done = true;
        QThread *thread = QThread::create([&] {
            // Holds the work back until the request is made; otherwise a quick encode could finish
            // before it.
            asked.acquire();
            done = compress(fixture(u"hd.mp4"_s), out, 1280, 1280);
        });
        // The thread has to be started before the request, as requestInterruption() does nothing
        // on a thread that is not running.
        thread->start();
        thread->requestInterruption();
        asked.release();
        // Waiting comes before reading done, which the thread writes, and before the deletion,
        // since destroying a running QThread aborts the program.
        QVERIFY(thread->wait(120000));
        delete thread;
        QVERIFY(!done);
        QVERIFY(!QFile::exists(out));
    }

    void previewIsUpright_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << u"hd.mp4"_s << QSize(1920, 1080);
        // The stored 640x360 pictures are turned by 90 degrees, so width and height change places.
        QTest::newRow("display matrix 90") << u"rotated.mp4"_s << QSize(360, 640);
        QTest::newRow("reordered pictures") << u"bframes.mp4"_s << QSize(640, 360);
        QTest::newRow("one held-back picture") << u"one-picture.mp4"_s << QSize(320, 240);
    }

    // The three ways in, by path, by bytes in memory and by device, must give identical images.
    // One comparison with ffmpeg's picture then covers them all.
    void previewIsUpright()
    {
        QFETCH(QString, source);
        QFETCH(QSize, size);
        VideoProcessor processor;
        // An invalid size asks for no scaling, so the preview has the full size of the upright
        // video.
        const QImage fromFile = processor.getPreview(fixture(source), QSize());
        QByteArray bytes = readFile(fixture(source));
        const QImage fromMemory = processor.getPreview(bytes, QSize());
        QCOMPARE(fromFile.size(), size);
        QCOMPARE(fromMemory, fromFile);
        ReadCountingBuffer device(bytes);
        QCOMPARE(processor.getPreview(&device, QSize()), fromFile);

        // ffmpeg turns the first picture upright by the same display matrix.
        const QString reference = output(source + u".png"_s);
        QVERIFY(
            MediaTools::ffmpeg({u"-i"_s, fixture(source), u"-frames:v"_s, u"1"_s, reference}).ok);
        const QImage expected(reference);
        // Has to come before meanDifference(), which walks both images by the size of the first.
        QCOMPARE(expected.size(), size);
        // A mean below 4 of 255 tolerates small differences in colour conversion, while a picture
        // turned the wrong way would differ far more.
        QVERIFY2(meanDifference(fromFile, expected) < 4,
                 qPrintable(QString::number(meanDifference(fromFile, expected))));
    }

    // A preview from a device reads the start of a long video, never the whole of it: a device
    // that decrypts as it is read then holds no copy of the video.
    void previewFromDeviceReadsLittle()
    {
        const QByteArray bytes = readFile(fixture(u"long.mp4"_s));
        ReadCountingBuffer device(bytes);
        VideoProcessor processor;
        QCOMPARE(processor.getPreview(&device, QSize()).size(), QSize(640, 360));
        // Repeated reads count too, so the limit of a quarter covers all traffic on the device: of
        // 1,000,000 bytes, fewer than 250,000 may be read.
        QVERIFY2(device.bytesRead < bytes.size() / 4,
                 qPrintable(u"%1 of %2"_s.arg(device.bytesRead).arg(bytes.size())));
        // A device that was not opened must give a null image, as unreadable files do.
        QBuffer unopened;
        QVERIFY(processor.getPreview(&unopened, QSize()).isNull());
    }

    void previewFailures_data()
    {
        QTest::addColumn<QString>("source");
        // Some 250 audio packets precede the first picture of this file, well past the 100 that
        // the row names, so no preview is found although the video is intact.
        QTest::newRow("first picture after 100 packets") << u"late.mp4"_s;
        QTest::newRow("audio only") << u"audio.mp4"_s;
        QTest::newRow("missing file") << u"missing.mp4"_s;
    }

    void previewFailures()
    {
        QFETCH(QString, source);
        VideoProcessor processor;
        QVERIFY(processor.getPreview(fixture(source), QSize()).isNull());
        QByteArray bytes = readFile(fixture(source));
        QVERIFY(processor.getPreview(bytes, QSize()).isNull());
    }

    void duration_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("two seconds") << u"bframes.mp4"_s << qint64(2);
        QTest::newRow("one second of audio") << u"audio.mp4"_s << qint64(1);
        // The file lasts 7.7 s; rounding would give 8.
        QTest::newRow("truncated toward zero") << u"late.mp4"_s << qint64(7);
        // Zero stands for an unknown duration as well as for a missing file, so a caller cannot
        // tell the two apart by the result.
        QTest::newRow("unknown duration") << u"piped.mkv"_s << qint64(0);
        QTest::newRow("missing file") << u"missing.mp4"_s << qint64(0);
    }

    void duration()
    {
        QFETCH(QString, source);
        QFETCH(qint64, seconds);
        QCOMPARE(VideoProcessor::getDurationInSeconds(fixture(source)), seconds);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class.
VORLANE_TEST_MAIN(VideoProcessorTest)
#include "VideoProcessorTest.moc"
