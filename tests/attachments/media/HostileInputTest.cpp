/*
 * Feeds damaged, forged and redirecting media to VideoProcessor and checks that it gives up in
 * bounded time without a network connection. Setup makes two real clips, one with its index last
 * and one with it first, and the data rows cut or patch those bytes or build content from nothing.
 * Each row then goes through preview from a file, preview from memory, duration and compression,
 * and the results are held against what the row allows. A listening local server, shared by all
 * rows, is the target of the URLs and reveals an attempt to follow them. A named pipe gets its own
 * test, since it has no content to put in a row.
 */
#include "attachments/media/VideoProcessor.h"
#include "support/MediaTools.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using vorlane::VideoProcessor;

namespace {

// Far above what a refusal takes; only a hang or a runaway read comes near it.
constexpr qint64 boundMs = 60000;

// Builds one MP4 box: a big-endian 32-bit size, the four type bytes, then the payload. The size
// counts its own 8 header bytes, so a 16-byte payload is written with size 24. type must have at
// least four characters.
QByteArray box(const char *type, const QByteArray &payload)
{
    QByteArray size(4, '\0');
    qToBigEndian<quint32>(quint32(8 + payload.size()), size.data());
    return size + QByteArray(type, 4) + payload;
}

// The file with the 32-bit field at offset bytes into the first box of type (its size field
// at 0) replaced.
QByteArray patched(QByteArray bytes, const char *type, int offset, quint32 value)
{
    // The type text sits 4 bytes into its box, so stepping back 4 lands on the size field. A
    // missing type gives -1 - 4 = -5, which the check below turns into an empty result. This is a
    // plain byte search, not a walk over the boxes.
    const qsizetype at = bytes.indexOf(QByteArray(type, 4)) - 4;
    if (at < 0)
        return {};
    // bytes is a by-value copy and data() detaches it, so the shared clip in the fixture stays
    // intact for later rows.
    qToBigEndian<quint32>(value, bytes.data() + at + offset);
    return bytes;
}

} // namespace

class HostileInputTest : public QObject
{
    Q_OBJECT

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // Never accepts anything; a connection attempt simply stays pending until refused() asks for
    // it.
    QTcpServer m_server;
    QByteArray m_video;
    QByteArray m_fastStart;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // What a playlist points at: any connection here is a failure.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        QString error;
        // The sound track adds a second set of sample tables to each clip; -shortest ends the file
        // with the shorter of its streams.
        const QStringList aac {u"-c:a"_s, u"aac"_s, u"-shortest"_s};
        QVERIFY2(MediaTools::makeVideo(path(u"source.mp4"_s), 320, 240, 1, MediaTools::tone(1), aac,
                                       &error),
                 qPrintable(error));
        QVERIFY2(MediaTools::makeVideo(path(u"faststart.mp4"_s), 320, 240, 1, MediaTools::tone(1),
                                       aac + QStringList {u"-movflags"_s, u"+faststart"_s}, &error),
                 qPrintable(error));
        m_video = readFile(path(u"source.mp4"_s));
        m_fastStart = readFile(path(u"faststart.mp4"_s));
        // The truncation rows depend on these two layouts, so a tool that ordered the boxes
        // otherwise fails here and not in a puzzling row later.
        QVERIFY(m_video.indexOf("moov") > m_video.indexOf("mdat"));
        QVERIFY(m_fastStart.indexOf("moov") < m_fastStart.indexOf("mdat"));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Some damage still leaves pictures that can be read; the rest must fail cleanly.
        QTest::addColumn<bool>("mustFail");
        // Rows are built after initTestCase(), so the port is already bound and both clips are
        // loaded.
        const QByteArray url = "http://127.0.0.1:" + QByteArray::number(m_server.serverPort());

        // The index follows the media data here, so keeping the first two fifths leaves it missing
        // or incomplete, and the samples cannot be located.
        QTest::newRow("truncated, index at the end")
            << m_video.left(m_video.size() * 2 / 5) << true;
        // With the index in front, what is left after the cut may still describe pictures that are
        // present, so success is allowed.
        QTest::newRow("truncated, index first")
            << m_fastStart.left(m_fastStart.size() / 2) << false;
        QTest::newRow("text named .mp4") << QByteArray("just some text, not a video\n") << true;
        QTest::newRow("empty file") << QByteArray() << true;
        QByteArray noise(64 * 1024, '\0');
        // The fixed seed gives the same bytes on every run. fillRange counts 32-bit words, hence
        // 65536 / 4 = 16384.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        QTest::newRow("random bytes") << noise << true;

        // The _ba literals keep their embedded zero bytes; a plain const char pointer would end at
        // the first one.
        QByteArray huge = box("ftyp", "isom\0\0\2\0isomiso2"_ba);
        QByteArray largeSize(8, '\0');
        qToBigEndian<quint64>(quint64(1) << 62, largeSize.data());
        // A 32-bit size of 1 means that the real size follows the type as 64 bits. The box claims
        // 2^62 bytes while only 1024 follow.
        huge += "\0\0\0\1mdat"_ba + largeSize + QByteArray(1024, 'x');
        QTest::newRow("box of 2^62 bytes") << huge << true;
        QTest::newRow("index box larger than the file")
            << patched(m_fastStart, "moov", 0, 0xfffffff0u) << false;
        // After size, type, version and flags: the sample size, then the sample count.
        QTest::newRow("2^31 samples declared")
            << patched(m_fastStart, "stsz", 16, 0x7fffffffu) << false;
        // This table has no sample size field, so its count comes right after size, type, version
        // and flags: 4 + 4 + 4 = 12.
        QTest::newRow("2^31 chunk offsets declared")
            << patched(m_fastStart, "stco", 12, 0x7fffffffu) << false;

        QTest::newRow("HLS playlist of a URL")
            << "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + url
                + "/segment.ts\n#EXT-X-ENDLIST\n"
            << true;
        // FFmpeg itself keeps a file's playlists local, but not those of bytes in memory.
        QTest::newRow("DASH manifest of a URL")
            << "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
               "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\" type=\"static\" "
               "mediaPresentationDuration=\"PT1S\" minBufferTime=\"PT1S\"><Period>"
               "<AdaptationSet mimeType=\"video/mp4\"><Representation id=\"1\" "
               "bandwidth=\"100000\" width=\"320\" height=\"240\" codecs=\"avc1.42c00d\">"
               "<BaseURL>"
                + url + "/video.mp4</BaseURL></Representation></AdaptationSet></Period></MPD>\n"
            << true;
        QTest::newRow("concat list of a URL") << "ffconcat version 1.0\nfile '" + url
                + "/clip.mp4'\n" << true;
        QTest::newRow("SDP of a stream")
            << "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=x\nc=IN IP4 127.0.0.1\nt=0 0\nm=video "
                + QByteArray::number(m_server.serverPort()) + " RTP/AVP 96\n"
            << true;
    }

    void refused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, mustFail);
        // The row's name becomes the file's name, so playlists and text also carry the .mp4 suffix
        // and only their content gives them away.
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + u".mp4"_s);
        QVERIFY(writeFile(file, content));
        const QString out = path(u"out.mp4"_s);
        // Rows share this output path, and a file left by an earlier row would spoil the existence
        // check at the end.
        QFile::remove(out);

        QElapsedTimer timer;
        timer.start();
        VideoProcessor processor;
        const QImage fromFile = processor.getPreview(file, QSize());
        const QImage fromMemory = processor.getPreview(content, QSize());
        const qint64 seconds = VideoProcessor::getDurationInSeconds(file);
        const bool compressed
            = processor.compressToResolution(file.toUtf8(), out.toUtf8(), 160, 160);
        // One bound covers the four calls together.
        QVERIFY2(timer.elapsed() < boundMs, qPrintable(QString::number(timer.elapsed())));

        if (mustFail) {
            QVERIFY(fromFile.isNull());
            QVERIFY(fromMemory.isNull());
            QCOMPARE(seconds, qint64(0));
            QVERIFY(!compressed);
        }
        // Holds for the lenient rows too: an output exists exactly when success was reported, so a
        // failed job may not leave a partial file.
        QCOMPARE(QFile::exists(out), compressed);
        // The system completes connections to a listening socket without an accept, so one made
        // during the calls above is still pending here and would be seen.
        QVERIFY(!m_server.waitForNewConnection(100));
    }

    void pipeNamedMp4()
    {
        const QString fifo = path(u"pipe.mp4"_s);
        // mkfifo returns 0 on success. It is a C call, so the name goes through encodeName to get
        // the encoding Qt uses for file names.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Opening a pipe with no writer would block for ever.
        VideoProcessor processor;
        QVERIFY(processor.getPreview(fifo, QSize()).isNull());
        QCOMPARE(VideoProcessor::getDurationInSeconds(fifo), qint64(0));
        QVERIFY(!processor.compressToResolution(fifo.toUtf8(), path(u"pipe-out.mp4"_s).toUtf8(),
                                                160, 160));
    }
};

VORLANE_TEST_MAIN(HostileInputTest)
#include "HostileInputTest.moc"
