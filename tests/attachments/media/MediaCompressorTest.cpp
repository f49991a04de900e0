/*
 * Runs MediaCompressor with a real Account and real media files over an in-memory queue. A test
 * fills the queue's records and calls compress(); the finished job comes back through
 * moveToEncrypting(), which logs the move and emits updated, and that wakes the compressor for the
 * next record. Tests wait for moves to grow, or for the job threads to vanish where no move may
 * come. The account and queue are shared fixture members reset before each test, so a compressor
 * has to be gone by the time its test ends.
 */
#include "attachments/media/MediaCompressor.h"
#include "app/account/Account.h"
#include "attachments/media/CompressionQueue.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/MediaTools.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using Proto::LoadingStateGadget;
using vorlane::CompressionParameters;
using vorlane::MediaCompressor;

namespace {

// An upper limit for polling waits, which end as soon as their condition holds.
constexpr int jobTimeoutMs = 120000;

enum class Kind { Image, Video, Document };

// Starts the record in the Compression state, the one oldestInCompression() looks for. The size is
// only what the record claims and need not match the file at path; for a document it is dropped
// and neither media field is set.
Proto::Attachment record(qint64 id, qint64 time, Kind kind, QSize size, const QString &path)
{
    Proto::Attachment attachment;
    attachment.setAttachmentId(id);
    attachment.setTime(time);
    attachment.setDecryptedPath(path);
    attachment.setLoadingState(LoadingStateGadget::Compression);
    if (kind == Kind::Image) {
        attachment.mutImage().setWidth(size.width());
        attachment.mutImage().setHeight(size.height());
    } else if (kind == Kind::Video) {
        attachment.mutVideo().setWidth(size.width());
        attachment.mutVideo().setHeight(size.height());
    }
    return attachment;
}

// A picture that JPEG cannot make small.
QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(3);
    // Filled row by row through scanLine(). RGB32 takes 4 bytes per pixel, so a row is exactly
    // width() 32-bit words.
    for (int row = 0; row < image.height(); ++row)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(row)), image.width());
    return image;
}

// Stands in for the attachments table: moves are kept in order, and each one wakes the
// compressor at once, as the table's updated signal does.
class FakeQueue : public QObject, public vorlane::CompressionQueue
{
    Q_OBJECT

public:
    struct Move
    {
        qint64 id;
        // No value means the file was passed on as it was, an empty string means the job failed,
        // and anything else is the path of the compressed output.
        std::optional<QString> path;
    };

    // Scans by time, not by list position: records with times 200 and 100 give the second. On
    // equal times the earlier entry stays, since the comparison is strict. The result is a copy,
    // so later changes to records do not reach it.
    std::optional<Proto::Attachment> oldestInCompression() override
    {
        std::optional<Proto::Attachment> oldest;
        for (const Proto::Attachment &attachment : std::as_const(records)) {
            if (attachment.loadingState() == LoadingStateGadget::Compression
                && (!oldest || attachment.time() < oldest->time()))
                oldest = attachment;
        }
        return oldest;
    }

    // Without a path the record keeps its old decryptedPath, while an empty path does overwrite
    // it. An unknown id changes nothing, emits nothing and returns false, which is how the
    // compressor learns that its record has gone.
    bool moveToEncrypting(qint64 attachmentId, const std::optional<QString> &path) override
    {
        for (Proto::Attachment &attachment : records) {
            if (attachment.attachmentId() != attachmentId)
                continue;
            attachment.setLoadingState(LoadingStateGadget::Encrypting);
            if (path)
                attachment.setDecryptedPath(*path);
            moves.append({attachmentId, path});
            // The connected compress() runs inside this emit and queries the queue again. The new
            // state and the move must already be stored, or it would find the same record still
            // waiting. The loop touches nothing in records afterwards.
            emit updated();
            return true;
        }
        return false;
    }

    // The pointer leads into records and is good only until that list changes; null when no record
    // has the id.
    const Proto::Attachment *find(qint64 id) const
    {
        for (const Proto::Attachment &attachment : records) {
            if (attachment.attachmentId() == id)
                return &attachment;
        }
        return nullptr;
    }

    QList<Proto::Attachment> records;
    QList<Move> moves;

signals:
    void updated();
};

} // namespace

class MediaCompressorTest : public QObject
{
    Q_OBJECT

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A compressor over a fresh queue, woken by it.
    std::unique_ptr<MediaCompressor> compressor()
    {
        // The compressor gets raw pointers to the account and the queue, so it must be destroyed
        // before init() replaces the account. Destroying it also drops the connection.
        auto made = std::make_unique<MediaCompressor>(m_account.get(), &m_queue);
        connect(&m_queue, &FakeQueue::updated, made.get(), &MediaCompressor::compress);
        return made;
    }

    // A compressor whose video job has begun writing its output.
    std::unique_ptr<MediaCompressor> startLongVideo()
    {
        m_account->setCompressionParameters(
            uR"({"video": {"isCompressionEnabled": true, "maxSide": 640}})"_s);
        // The longer side of 1280 exceeds the limit of 640, so the job really starts. The cancel
        // test relies on the id 7.
        m_queue.records = {record(7, 100, Kind::Video, QSize(1280, 720), path(u"long-video"_s))};
        auto stage = compressor();
        stage->compress();
        // The caller checks that the output appeared.
        const bool writing = QTest::qWaitFor(
            [this] { return QFile::exists(path(u"long-video_compressed.mp4"_s)); }, jobTimeoutMs);
        // QVERIFY leaves by a bare return, which a function returning a pointer cannot use, so the
        // outcome is dropped here.
        Q_UNUSED(writing)
        return stage;
    }

    static bool noJobRuns(const MediaCompressor &compressor)
    {
        // Relies on a job being a QThread somewhere below the compressor in the object tree for as
        // long as it runs.
        return compressor.findChildren<QThread *>().isEmpty();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Account> m_account;
    FakeQueue m_queue;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Created once here; init() puts each test's account into it.
        QVERIFY(QDir(m_dir.path()).mkdir(u"account"_s));
        QString error;
        // Copies of picked files carry no suffix.
        QVERIFY2(
            MediaTools::makeVideo(path(u"video"_s), 640, 360, 1, {}, {u"-f"_s, u"mp4"_s}, &error),
            qPrintable(error));
        // Long enough to be stopped halfway.
        QVERIFY2(MediaTools::makeVideo(path(u"long-video"_s), 1280, 720, 10, {},
                                       {u"-f"_s, u"mp4"_s}, &error),
                 qPrintable(error));
    }

    void init()
    {
        // The account writes its file when it goes, so the old one goes first.
        m_account.reset();
        // Must come after the reset above, or the old account would write its settings back and
        // they would leak into the next test.
        QFile::remove(path(u"account/account.json"_s));
        m_account = std::make_unique<Account>(path(u"account"_s));
        m_account->init(u"test"_s);
        // Clearing the list directly emits no updated, so nothing is woken by it.
        m_queue.records.clear();
        m_queue.moves.clear();
    }

    void decides_data()
    {
        // Carried as int, because Kind is not registered as a metatype.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("parameters");
        // The expected output size. A default QSize is invalid and stands for a file passed on
        // without compression.
        QTest::addColumn<QSize>("compressed");

        // A null text makes the account fall back to the default parameters, as
        // parametersFollowTheAccount() checks.
        const QString defaults;
        QTest::newRow("image at the limit")
            << int(Kind::Image) << QSize(1280, 960) << defaults << QSize();
        // One pixel over is enough. The width becomes 1280 and the height follows the ratio: 960 *
        // 1280 / 1281 = 959.25, so 959.
        QTest::newRow("image over the limit")
            << int(Kind::Image) << QSize(1281, 960) << defaults << QSize(1280, 959);
        // The limit applies to the longer side, here the height: 600 * 1280 / 1500 = 512.
        QTest::newRow("portrait image over the limit")
            << int(Kind::Image) << QSize(600, 1500) << defaults << QSize(512, 1280);
        QTest::newRow("image compression off")
            << int(Kind::Image) << QSize(1281, 960)
            << uR"({"image": {"isCompressionEnabled": false, "maxSide": 1280},
                    "video": {"isCompressionEnabled": true, "maxSide": 1280}})"_s
            << QSize();
        QTest::newRow("portrait video at the limit")
            << int(Kind::Video) << QSize(720, 1280) << defaults << QSize();
        // The text has no video section at all, and that alone switches video compression off.
        QTest::newRow("video compression off")
            << int(Kind::Video) << QSize(1920, 1080)
            << uR"({"image": {"isCompressionEnabled": true, "maxSide": 1280}})"_s << QSize();
        // A side the server's text leaves out or sets to 0 or below limits nothing.
        QTest::newRow("image side missing")
            << int(Kind::Image) << QSize(1281, 960)
            << uR"({"image": {"isCompressionEnabled": true}})"_s << QSize();
        QTest::newRow("image side zero")
            << int(Kind::Image) << QSize(1281, 960)
            << uR"({"image": {"isCompressionEnabled": true, "maxSide": 0}})"_s << QSize();
        QTest::newRow("video side negative")
            << int(Kind::Video) << QSize(1920, 1080)
            << uR"({"video": {"isCompressionEnabled": true, "maxSide": -1}})"_s << QSize();
        // The size is far over the limit, but a document has no media field to hold it, so there
        // is nothing to compress.
        QTest::newRow("neither image nor video")
            << int(Kind::Document) << QSize(4000, 4000) << defaults << QSize();
    }

    void decides()
    {
        QFETCH(int, kind);
        QFETCH(QSize, size);
        QFETCH(QString, parameters);
        QFETCH(QSize, compressed);
        m_account->setCompressionParameters(parameters);
        const QString copy = path(u"5b3c0f9e-copy"_s);
        // The other kinds write no file, since their rows expect the record to move on without a
        // job.
        if (Kind(kind) == Kind::Image)
            QVERIFY(QImage(noise(size)).save(copy, "PNG"));
        m_queue.records = {record(1, 100, Kind(kind), size, copy)};
        const auto stage = compressor();
        stage->compress();
        // Needed for the uncompressed rows as well: they too must end in a move, or the record
        // would be stuck in this stage.
        QTRY_VERIFY_WITH_TIMEOUT(!m_queue.moves.isEmpty(), jobTimeoutMs);

        // The move itself wakes the compressor again; exactly one entry shows that it did not take
        // the same record twice.
        QCOMPARE(m_queue.moves.size(), 1);
        QCOMPARE(m_queue.find(1)->loadingState(), LoadingStateGadget::Encrypting);
        const std::optional<QString> written = m_queue.moves.first().path;
        if (!compressed.isValid()) {
            // No value at all, as opposed to the empty path of a failed job.
            QVERIFY(!written);
            QCOMPARE(m_queue.find(1)->decryptedPath(), copy);
            return;
        }
        QCOMPARE(*written, path(u"5b3c0f9e-copy_compressed.jpg"_s));
        QImageReader reader(*written);
        QCOMPARE(reader.format(), "jpeg");
        QCOMPARE(reader.size(), compressed);
        // The source stays in place; the output is a new file beside it.
        QVERIFY(QFile::exists(copy));
        // Rows share the same copy name, so a leftover output could make a later row pass without
        // a job.
        QFile::remove(*written);
    }

    void reencodesVideo()
    {
        m_account->setCompressionParameters(
            uR"({"video": {"isCompressionEnabled": true, "maxSide": 320}})"_s);
        m_queue.records = {record(1, 100, Kind::Video, QSize(640, 360), path(u"video"_s))};
        const auto stage = compressor();
        stage->compress();
        QTRY_VERIFY_WITH_TIMEOUT(!m_queue.moves.isEmpty(), jobTimeoutMs);
        const QString out = path(u"video_compressed.mp4"_s);
        QCOMPARE(m_queue.moves.first().path, std::optional<QString>(out));
        const QJsonArray streams = MediaTools::streams(out);
        // The fixture was made without sound, so the picture is the only stream to expect.
        QCOMPARE(streams.size(), 1);
        QCOMPARE(streams[0][u"codec_name"_s].toString(), u"h264"_s);
        // Halving the longer side to 320 takes the height along: 360 * 320 / 640 = 180.
        QCOMPARE(streams[0][u"width"_s].toInt(), 320);
        QCOMPARE(streams[0][u"height"_s].toInt(), 180);
        QVERIFY(QFile::exists(path(u"video"_s)));
        QFile::remove(out);
    }

    void oneJobAtATimeOldestFirst()
    {
        // Must exist before the first compress(), whose start line is counted below.
        LogCapture log;
        QVERIFY(noise(QSize(2000, 1500)).save(path(u"first"_s), "PNG"));
        QVERIFY(noise(QSize(1500, 2000)).save(path(u"second"_s), "PNG"));
        // Listed newest first, so taking the records in list order would fail the id checks below.
        m_queue.records = {record(2, 200, Kind::Image, QSize(1500, 2000), path(u"second"_s)),
                           record(1, 100, Kind::Image, QSize(2000, 1500), path(u"first"_s))};
        const auto stage = compressor();
        stage->compress();
        // The first job is still running, so this call must start nothing. The start line is
        // logged within compress() itself, which is why it can be counted without waiting.
        stage->compress();
        QCOMPARE(log.matching(u"starting compression of attachment:"_s).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_queue.moves.size(), 2, jobTimeoutMs);
        QCOMPARE(m_queue.moves[0].id, qint64(1));
        QCOMPARE(m_queue.moves[1].id, qint64(2));
        // The second job started only once the first one's result was written.
        const QStringList starts = log.matching(u"starting compression of attachment:"_s);
        QCOMPARE(starts.size(), 2);
        // Compares positions in the log, since the order of the moves alone would not show whether
        // the jobs overlapped.
        QVERIFY(log.indexOf(u"compression finished 1"_s) < log.indexOf(starts[1]));
        QVERIFY(m_queue.moves[1].path->endsWith(u"second_compressed.jpg"_s));
    }

    // Covers both ends of a job: input that cannot be decoded and output that cannot be written.
    // Either way the record moves on to Encrypting, so one bad file does not hold up those behind
    // it.
    void failedJobsPassAnEmptyPath()
    {
        const QString garbage = path(u"not-an-image"_s);
        QVERIFY(writeFile(garbage, "no picture here"));
        // The sources are saved before the limit is in force, as noise of this size would not fit
        // under it either.
        QVERIFY(noise(QSize(2000, 2000)).save(path(u"large"_s), "PNG"));
        // The record claims 2000 by 2000, which is over the limit, so a job starts and fails only
        // when it reads the text.
        m_queue.records = {record(1, 100, Kind::Image, QSize(2000, 2000), garbage),
                           record(2, 200, Kind::Image, QSize(2000, 2000), path(u"large"_s))};
        const auto stage = compressor();
        {
            // A full disk: the JPEG of the second one cannot be written.
            const FileSizeLimit limit(8 * 1024);
            stage->compress();
            // Waits inside the scope so that the limit still applies while the second job writes.
            QTRY_COMPARE_WITH_TIMEOUT(m_queue.moves.size(), 2, jobTimeoutMs);
        }
        // The comparison needs a value that is an empty string; a missing value, as for an
        // untouched file, would not match.
        QCOMPARE(m_queue.moves[0].path, std::optional<QString>(QString()));
        QCOMPARE(m_queue.moves[1].path, std::optional<QString>(QString()));
        QCOMPARE(m_queue.find(2)->loadingState(), LoadingStateGadget::Encrypting);
        // The part written before the limit struck must be removed with the failure.
        QVERIFY(!QFile::exists(path(u"large_compressed.jpg"_s)));
    }

    // Cancelling takes the attachment's id as text. The record is neither moved nor changed, so it
    // stays in Compression, and the half-written output goes.
    void cancelDropsTheResult()
    {
        const auto stage = startLongVideo();
        QVERIFY(QFile::exists(path(u"long-video_compressed.mp4"_s)));
        emit stage->cancel(u"8"_s);
        // An id that is not the running one must leave the job alone.
        QVERIFY(!noJobRuns(*stage));
        emit stage->cancel(u"7"_s);
        QTRY_VERIFY_WITH_TIMEOUT(noJobRuns(*stage), jobTimeoutMs);
        // Delivers what the finished thread may still have queued, so a late result would show up
        // as a move.
        QCoreApplication::processEvents();
        QVERIFY(m_queue.moves.isEmpty());
        QCOMPARE(m_queue.find(7)->loadingState(), LoadingStateGadget::Compression);
        QVERIFY(!QFile::exists(path(u"long-video_compressed.mp4"_s)));
    }

    // An image job runs to its end whatever happens meanwhile: when no record takes its output,
    // the plain file it wrote goes.
    void droppedOutputIsRemoved_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("cancelled") << true;
        QTest::newRow("record removed") << false;
    }

    void droppedOutputIsRemoved()
    {
        QFETCH(bool, cancelled);
        const QString copy = path(u"dropped"_s);
        QVERIFY(noise(QSize(2000, 2000)).save(copy, "PNG"));
        m_queue.records = {record(1, 100, Kind::Image, QSize(2000, 2000), copy)};
        const auto stage = compressor();
        stage->compress();
        // Makes sure the job is under way before it loses its record; otherwise the test would
        // pass without an output ever being written.
        QVERIFY(!noJobRuns(*stage));
        // The two ways to lose the taker: the job is cancelled, or it finishes and
        // moveToEncrypting() finds no record with its id.
        if (cancelled)
            emit stage->cancel(u"1"_s);
        else
            m_queue.records.clear();
        QTRY_VERIFY_WITH_TIMEOUT(noJobRuns(*stage), jobTimeoutMs);
        QCoreApplication::processEvents();
        QVERIFY(m_queue.moves.isEmpty());
        QVERIFY(!QFile::exists(path(u"dropped_compressed.jpg"_s)));
        QVERIFY(QFile::exists(copy)); // the copy is the pipeline's to remove
    }

    void destructionStopsRunningJobs()
    {
        auto stage = startLongVideo();
        QVERIFY(QFile::exists(path(u"long-video_compressed.mp4"_s)));
        // Destroying the compressor has to end the job and delete its partial file before it
        // returns: the checks below do not wait for either.
        stage.reset();
        QCoreApplication::processEvents();
        QVERIFY(m_queue.moves.isEmpty());
        QVERIFY(!QFile::exists(path(u"long-video_compressed.mp4"_s)));
    }

    void parametersFollowTheAccount()
    {
        // Set before the compressor exists, so the first checks show that it reads the account's
        // current parameters when created. Naming only the image leaves video compression off.
        m_account->setCompressionParameters(uR"({"image": {"maxSide": 640}})"_s);
        const auto stage = compressor();
        QCOMPARE(stage->compressionParameters().imageSize, 640);
        QVERIFY(!stage->compressionParameters().videoCompressionEnabled);

        // Attached after the first change, so it counts only what follows.
        QSignalSpy changed(stage.get(), &MediaCompressor::compressionParametersChanged);
        m_account->setCompressionParameters(uR"({"video": {"maxSide": 480}})"_s);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].value<CompressionParameters>().videoSize, 480);
        m_account->setCompressionParameters(QString());
        QVERIFY(stage->compressionParameters() == CompressionParameters());
        stage->setCompressionParameters(CompressionParameters());
        // Counts the change to 480, the reset by the null text, and the direct call, which signals
        // even though the parameters were already the defaults.
        QCOMPARE(changed.size(), 3);
        // Read by name through the meta-object, which needs both the property and its value type
        // to be known there.
        QCOMPARE(stage->property("compressionParameters").value<CompressionParameters>().imageSize,
                 1280);
    }
};

VORLANE_TEST_MAIN(MediaCompressorTest)
#include "MediaCompressorTest.moc"
