// What shows stored attachments without their plaintext on disk: the "encryptedVideoPreview"
// provider with its encrypted cache per size (keys and IVs of its own, written only for a picture
// that decoded), its creator, which holds no decrypted copy of a video in memory, and the media
// viewer's full-size images.
#include "StoredAttachments.h"

#include "attachments/avatars/PreviewCache.h"
#include "attachments/media/EncryptedVideoPreviewImageProvider.h"
#include "attachments/media/MediaViewerImageProvider.h"
#include "attachments/media/VideoPreviewCreator.h"
#include "crypto/engine/FileCipher.h"
#include "database/DatabaseReader.h"
#include "support/MediaTools.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// AddressSanitizer holds freed memory back for its checks, so resident figures tell nothing under
// it. GCC names it by a macro, Clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define VORLANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLANE_ADDRESS_SANITIZER 1
#endif
#endif

using namespace Qt::StringLiterals;
using vorlane::PreviewCache;
using vorlane::quick::EncryptedVideoPreviewImageProvider;
using vorlane::quick::MediaViewerImageProvider;

namespace {

constexpr int kResponseTimeoutMs = 60000;

QImage requestPreview(QQuickAsyncImageProvider &provider, const QString &id, const QSize &size)
{
    const std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    if (!finished.wait(kResponseTimeoutMs))
        return QImage(1, 1, QImage::Format_Mono); // a wrong answer of its own
    const std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
    return factory ? factory->image() : QImage();
}

QStringList previewFilesIn(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

QByteArray solidPng(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A line of /proc/self/status, KiB; -1 when it cannot be read.
qint64 statusKiB(const QByteArray &name)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts the process's peak resident memory (VmHWM) again from what is resident now.
bool resetPeakResident()
{
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

vorlane::FileKeys keysOf(const Proto::Attachment &record)
{
    return {QByteArray::fromBase64(record.aesKey().toLatin1()),
            QByteArray::fromBase64(record.iv().toLatin1()),
            QByteArray::fromBase64(record.hmacKey().toLatin1())};
}

} // namespace

class EncryptedPreviewsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixtures.isValid());
        QString error;
        QVERIFY2(MediaTools::makeVideo(m_fixtures.filePath(u"clip.mp4"_s), 320, 240, 1.0, {}, {},
                                       &error),
                 qPrintable(error));
        m_video = readFile(m_fixtures.filePath(u"clip.mp4"_s));
        QVERIFY(!m_video.isEmpty());
    }

    void init()
    {
        m_store = std::make_unique<StoredAttachments>();
        QVERIFY(m_store->isValid());
    }

    // Each size gets a cache file of its own; the second request of a size is answered from
    // the cache alone, even with the video's file gone. Every still served, made or cached,
    // names its cache file, so a record that forgot its still (a reload) learns it again.
    void videoPreviewIsCachedPerSize()
    {
        const Proto::Attachment record = m_store->add(10, m_video, true);
        EncryptedVideoPreviewImageProvider provider(m_store->decryptor(), m_store->filesFolder());
        QSignalSpy stored(&provider, &EncryptedVideoPreviewImageProvider::stillStored);

        QCOMPARE(requestPreview(provider, u"10"_s, QSize(-1, -1)).size(), QSize(320, 240));
        QCOMPARE(requestPreview(provider, u"10"_s, QSize(300, 200)).size(), QSize(300, 200));
        const QString full = PreviewCache::previewPath(m_store->filesFolder(),
                                                       record.internalFileName(), QSize(-1, -1));
        const QString sized = PreviewCache::previewPath(m_store->filesFolder(),
                                                        record.internalFileName(), QSize(300, 200));
        QCOMPARE(previewFilesIn(m_store->filesFolder()).size(), 2);
        QVERIFY(QFile::exists(full));
        QVERIFY(QFile::exists(sized));

        QTRY_COMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0), (QVariantList {u"10"_s, full}));
        QCOMPARE(stored.at(1), (QVariantList {u"10"_s, sized}));

        QVERIFY(QFile::remove(record.encryptedPath()));
        QCOMPARE(requestPreview(provider, u"10"_s, QSize(300, 200)).size(), QSize(300, 200));
        QCOMPARE(requestPreview(provider, u"10"_s, QSize(-1, -1)).size(), QSize(320, 240));
        QTRY_COMPARE(stored.size(), 4);
        QCOMPARE(stored.at(2), (QVariantList {u"10"_s, sized}));
    }

    // Two attachments never share the cache's key and IV with each other nor with their own
    // files: each cache opens under its derived keys only, never under the attachment's.
    void cachesHaveKeysAndIvsOfTheirOwn()
    {
        const Proto::Attachment first = m_store->add(21, m_video, true);
        const Proto::Attachment second = m_store->add(22, m_video, true);
        EncryptedVideoPreviewImageProvider provider(m_store->decryptor(), m_store->filesFolder());
        const QSize size(64, 48);
        QCOMPARE(requestPreview(provider, u"21"_s, size).size(), size);
        QCOMPARE(requestPreview(provider, u"22"_s, size).size(), size);

        QList<QByteArray> ivs;
        for (const Proto::Attachment &record : {first, second}) {
            const QString cachePath = PreviewCache::previewPath(m_store->filesFolder(),
                                                                record.internalFileName(), size);
            const QByteArray cached = readFile(cachePath);
            QVERIFY(cached.size() > 16);
            ivs.append(cached.left(16));
            ivs.append(keysOf(record).iv);
            // Not under the attachment's own keys, whether the IV is read from the file or not.
            for (const QByteArray &body : {cached, cached.mid(16)}) {
                QByteArray encrypted = body;
                QBuffer input(&encrypted);
                input.open(QIODevice::ReadOnly);
                QByteArray plain;
                QBuffer output(&plain);
                output.open(QIODevice::WriteOnly);
                const vorlane::FileKeys keys = keysOf(record);
                QVERIFY(!vorlane::FileCipher::decrypt(&input, &output, keys.aesKey, keys.iv,
                                                      keys.hmacKey));
            }
            const PreviewCache cache(m_store->filesFolder(), record.internalFileName(), size,
                                     keysOf(record));
            QCOMPARE(QImage::fromData(cache.read()).size(), size);
        }
        QCOMPARE(QSet<QByteArray>(ivs.cbegin(), ivs.cend()).size(), ivs.size());

        // The same content cached under another attachment's keys does not open.
        const PreviewCache foreign(m_store->filesFolder(), first.internalFileName(), size,
                                   keysOf(second));
        QVERIFY(foreign.read().isEmpty());
    }

    // Whatever fails on the way to a picture leaves no cache file and a null image, also at
    // the next request; a zero side needs no disk at all.
    void noPictureLeavesNoCache_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QSize>("size");
        QTest::newRow("not a video inside") << u"text"_s << QSize(40, 30);
        QTest::newRow("truncated video") << u"truncated"_s << QSize(40, 30);
        QTest::newRow("file does not authenticate") << u"tampered"_s << QSize(-1, -1);
        QTest::newRow("file missing") << u"missing"_s << QSize(40, 30);
        QTest::newRow("an image record") << u"image"_s << QSize(40, 30);
        QTest::newRow("unknown id") << u"unknown"_s << QSize(40, 30);
        QTest::newRow("id not a number") << u"not a number"_s << QSize(40, 30);
        QTest::newRow("zero width") << u"none"_s << QSize(0, 30);
        QTest::newRow("zero height") << u"none"_s << QSize(40, 0);
    }

    void noPictureLeavesNoCache()
    {
        QFETCH(QString, fault);
        QFETCH(QSize, size);
        QByteArray content = m_video;
        if (fault == u"text"_s)
            content = "just some text, not a video at all";
        else if (fault == u"truncated"_s)
            content = m_video.left(m_video.size() / 3);
        const Proto::Attachment record = m_store->add(30, content, fault != u"image"_s);
        if (fault == u"tampered"_s) {
            QByteArray file = readFile(record.encryptedPath());
            file[file.size() / 2] = char(file[file.size() / 2] ^ 0x40);
            QVERIFY(writeFile(record.encryptedPath(), file));
        } else if (fault == u"missing"_s) {
            QVERIFY(QFile::remove(record.encryptedPath()));
        }
        const QString id = fault == u"unknown"_s ? u"31"_s
            : fault == u"not a number"_s         ? u"x30"_s
                                                 : u"30"_s;
        EncryptedVideoPreviewImageProvider provider(m_store->decryptor(), m_store->filesFolder());
        QVERIFY(requestPreview(provider, id, size).isNull());
        QVERIFY(requestPreview(provider, id, size).isNull());
        QVERIFY(previewFilesIn(m_store->filesFolder()).isEmpty());
    }

    // A file that failed once is tried again when it changed (downloaded anew).
    void failedVideoIsTriedAgainOnceReplaced()
    {
        Proto::Attachment record = m_store->add(40, QByteArray("no video"), true);
        EncryptedVideoPreviewImageProvider provider(m_store->decryptor(), m_store->filesFolder());
        QVERIFY(requestPreview(provider, u"40"_s, QSize(32, 24)).isNull());
        const Proto::Attachment good = m_store->add(41, m_video, true);
        record.setEncryptedPath(good.encryptedPath());
        record.setAesKey(good.aesKey());
        record.setIv(good.iv());
        record.setHmacKey(good.hmacKey());
        m_store->persist(record);
        QCOMPARE(requestPreview(provider, u"40"_s, QSize(32, 24)).size(), QSize(32, 24));
    }

    // The creator decodes a stored video as the decrypting device reads it, never from a whole
    // decrypted copy: the preview of a video of 128 MiB (a clip followed by an MP4 "free" box
    // the decoder skips) leaves the process's peak memory far below the video's size.
    void videoIsNotHeldInMemory()
    {
        constexpr qint64 kPadding = qint64(128) << 20;
        QByteArray video = m_video;
        const quint32 boxSize = quint32(kPadding + 8);
        for (int shift = 24; shift >= 0; shift -= 8)
            video.append(char((boxSize >> shift) & 0xff));
        video.append("free");
        video.append(QByteArray(kPadding, '\0'));
        m_store->add(60, video, true);
        video = QByteArray();

        DatabaseReader reader(m_store->decryptor()->databasePath());
        const vorlane::VideoPreviewCreator creator(&reader, m_store->decryptor(),
                                                   m_store->filesFolder(), nullptr);
        if (!resetPeakResident())
            QSKIP("the peak resident memory cannot be reset here");
        const qint64 before = statusKiB("VmRSS");
        const QImage preview = creator.createEncryptedPreview(u"60"_s, QSize(-1, -1));
        const qint64 grown = statusKiB("VmHWM") - before;
        QCOMPARE(preview.size(), QSize(320, 240));
#if !defined(VORLANE_ADDRESS_SANITIZER)
        QVERIFY2(before > 0 && grown < kPadding / 1024 / 4,
                 qPrintable(u"grew by %1 KiB"_s.arg(grown)));
#else
        Q_UNUSED(grown)
#endif
    }

    void viewerImages_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("full size whatever is asked") << u"50"_s << QSize(20, 10) << QSize(120, 90);
        QTest::newRow("no size asked") << u"50"_s << QSize(-1, -1) << QSize(120, 90);
        QTest::newRow("file missing") << u"51"_s << QSize(20, 10) << QSize(0, 0);
        QTest::newRow("does not decode") << u"52"_s << QSize(20, 10) << QSize(0, 0);
        QTest::newRow("does not authenticate") << u"53"_s << QSize(20, 10) << QSize(0, 0);
        QTest::newRow("id not a number") << u"fifty"_s << QSize(20, 10) << QSize(0, 0);
        QTest::newRow("unknown id") << u"54"_s << QSize(20, 10) << QSize(0, 0);
    }

    void viewerImages()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        const QByteArray picture = solidPng(QSize(120, 90), Qt::darkCyan);
        m_store->add(50, picture, false);
        QVERIFY(QFile::remove(m_store->add(51, picture, false).encryptedPath()));
        m_store->add(52, QByteArray("not an image"), false);
        const Proto::Attachment tampered = m_store->add(53, picture, false);
        QByteArray file = readFile(tampered.encryptedPath());
        file[40] = char(file[40] ^ 1);
        QVERIFY(writeFile(tampered.encryptedPath(), file));

        MediaViewerImageProvider provider(m_store->decryptor());
        const QImage image = requestPreview(provider, id, requested);
        QCOMPARE(image.size(), expected);
        if (!image.isNull())
            QCOMPARE(image.pixelColor(60, 45), QColor(Qt::darkCyan));
        QVERIFY(previewFilesIn(m_store->filesFolder()).isEmpty()); // nothing decrypted on disk
    }

private:
    QTemporaryDir m_fixtures;
    QByteArray m_video;
    std::unique_ptr<StoredAttachments> m_store;
};

VORLANE_GUI_TEST_MAIN(EncryptedPreviewsTest)
#include "EncryptedPreviewsTest.moc"
