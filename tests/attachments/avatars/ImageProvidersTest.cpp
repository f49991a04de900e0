// The avatar and chat image providers: answers by URL, concurrent requests from eight threads
// while the database is written (each image checked by its pixels), refusal of forged or partial
// attachment files, and the encrypted preview cache.

#include "attachments/avatars/AttachmentDecryptor.h"
#include "attachments/avatars/AvatarImageProvider.h"
#include "attachments/avatars/AvatarStorage.h"
#include "attachments/avatars/ChatImageProvider.h"
#include "attachments/avatars/PreviewCache.h"

#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQuickTextureFactory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using dwel::persistor::QProtobufPersistObject;
using vorlane::AttachmentDecryptor;
using vorlane::CryptoEngine;
using vorlane::FileKeys;
using vorlane::quick::ChatImageProvider;

using namespace Qt::StringLiterals;

namespace {

// Four quadrants of distinct colours, so that a scaled image shows whether it is the right one
// the right way up.
QImage quadrants(const QSize &size, const QColor &topLeft)
{
    // RGB32 has no transparency, so the quadrants stay opaque through encoding and scaling.
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            QColor c = x < w ? (y < h ? topLeft : QColor(Qt::green))
                             : (y < h ? QColor(Qt::blue) : QColor(Qt::white));
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Leaves room for the small colour shifts of scaling. The limit is exclusive and holds per
// channel: 255 against 216 differs by 39 and passes, 215 does not. Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40
        && qAbs(a.blue() - b.blue()) < 40;
}

// The colours of the four quadrant centres match the pattern of quadrants(topLeft).
bool showsQuadrants(const QImage &image, const QColor &topLeft)
{
    if (image.isNull())
        return false;
    // The centres are sampled because scaling blurs the edges between quadrants. For 64x32 they
    // are (16, 8), (16, 24), (48, 8) and (48, 24); a mirrored or turned image puts other colours
    // there.
    const int w = image.width();
    const int h = image.height();
    return near(image.pixelColor(w / 4, h / 4), topLeft)
        && near(image.pixelColor(w / 4, 3 * h / 4), Qt::green)
        && near(image.pixelColor(3 * w / 4, h / 4), Qt::blue)
        && near(image.pixelColor(3 * w / 4, 3 * h / 4), Qt::white);
}

// Requests the image and waits for it on the calling thread, as the engine's image thread does.
QImage request(ChatImageProvider &provider, const QString &id, const QSize &size)
{
    // The caller owns the response, and it has to live until its texture factory has been fetched.
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
    // The quit is queued, so a finished() that arrives before exec() starts is still waiting when
    // the loop runs; quit() on a loop that is not running yet would have no effect.
    QEventLoop loop;
    QObject::connect(response.get(), &QQuickImageResponse::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    loop.exec();
    // The factory belongs to the caller too. A missing one is turned into a null image, which the
    // tests read as a refusal.
    std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
    return factory ? factory->image() : QImage();
}

} // namespace

// The tests drive the providers as the scene would, by id and size, and judge the answer by its
// pixels. For chat images, addAttachment() encrypts a picture to disk and persists its record;
// request() then asks a ChatImageProvider, which goes through AttachmentDecryptor to the database
// and the encrypted file. Previews land under m_files in a folder named after the record's
// internal file name, so listing that folder shows what was cached.
class ImageProvidersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void avatarUrls_data();
    void avatarUrls();
    void avatarsWithoutAStore();
    void chatImagesFromEightThreadsWhileWriting();
    void chatImagesOnceTheDatabaseOpens();
    void refusedFilesAreNotShownNorCached_data();
    void refusedFilesAreNotShownNorCached();
    void previewIsCachedPerSize();
    void previewCacheHasKeysOfItsOwn();
    void groupAttachmentOpensWithGroupKey();
    void dragOutWritesOnlyAuthenticFiles();

private:
    // Stores an attachment whose encrypted file holds content under fresh keys.
    Proto::Attachment addAttachment(qint64 id, const QByteArray &content);
    void persist(const Proto::Attachment &record);
    QString encryptedPath(qint64 id) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<CryptoEngine> m_engine;
    std::unique_ptr<AttachmentDecryptor> m_decryptor;
    // Parent of the preview folders, handed to each ChatImageProvider. The encrypted files lie
    // outside it, directly in the temporary folder.
    QString m_files;
};

void ImageProvidersTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_files = m_dir->filePath(u"files"_s);
    QDir().mkpath(m_files);
    m_db = std::make_unique<DatabaseManager>(m_dir->filePath(u"vorlane.sqlite"_s));
    m_engine = std::make_unique<CryptoEngine>();
    // The decryptor gets the path of the database, not the manager, and a plain pointer to the
    // engine, which therefore has to outlive it.
    m_decryptor = std::make_unique<AttachmentDecryptor>(m_db->databasePath(), m_engine.get());
}

void ImageProvidersTest::cleanup()
{
    // Reverse order of init(): the decryptor goes before the engine it points to, and the folder
    // goes last, when the database in it is closed.
    m_decryptor.reset();
    m_engine.reset();
    m_db.reset();
    m_dir.reset();
}

QString ImageProvidersTest::encryptedPath(qint64 id) const
{
    return m_dir->filePath(u"file%1.encrypt"_s.arg(id));
}

// The write goes through the manager's invoke(). The lambda holds the record by reference, so the
// record must stay alive until the call has run.
void ImageProvidersTest::persist(const Proto::Attachment &record)
{
    m_db->invoke(
        [&] { QVERIFY(m_db->wattachments()->persist({QProtobufPersistObject::create(record)})); },
        true);
}

// The empty arguments make symmetricEncrypt() choose the keys and return them; they go into the
// record as Base64 text. The record is returned so that a test can change it and persist it again
// under the same id.
Proto::Attachment ImageProvidersTest::addAttachment(qint64 id, const QByteArray &content)
{
    QByteArray plain = content;
    QBuffer input(&plain);
    input.open(QIODevice::ReadOnly);
    // Closed by its destructor, so the encrypted file is complete on disk once this function has
    // returned.
    QFile output(encryptedPath(id));
    output.open(QIODevice::WriteOnly);
    const FileKeys keys = CryptoEngine::symmetricEncrypt(&input, &output, {}, {}, {});
    Proto::Attachment record;
    record.setAttachmentId(id);
    // No message is stored under this id. The record's own keys are enough to open the file,
    // unlike in the group test.
    record.setMessageId(id);
    record.setEncryptedPath(encryptedPath(id));
    // A new name for each attachment keeps their preview folders apart.
    record.setInternalFileName(QUuid::createUuid().toString(QUuid::WithoutBraces));
    record.setAesKey(QString::fromLatin1(keys.aesKey.toBase64()));
    record.setIv(QString::fromLatin1(keys.iv.toBase64()));
    record.setHmacKey(QString::fromLatin1(keys.hmacKey.toBase64()));
    persist(record);
    return record;
}

void ImageProvidersTest::avatarUrls_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");
    // Chooses the checks in avatarUrls(): a picture drawn by the provider, one of the two stored
    // copies, or an empty transparent one.
    QTest::addColumn<QString>("what");
    // Mixes the alphabets: '/' as in the standard form, '-' as in the URL-safe one. The provider
    // has to find the same key for it.
    const QString hash = u"q83vEjRWeJASNFZ4kBI0Vniq/-3vASNFZ4mrze8BI0U="_s;
    // Without a requested size the answer is 100x100.
    QTest::newRow("support, no size") << u"support"_s << QSize() << QSize(100, 100) << u"drawn"_s;
    QTest::newRow("support, sized") << u"support"_s << QSize(40, 40) << QSize(40, 40) << u"drawn"_s;
    // The q parameter must not become part of the key; here "favorites" still has to be recognised
    // in front of it.
    QTest::newRow("favorites unset")
        << u"favorites?q=3"_s << QSize(48, 48) << QSize(48, 48) << u"drawn"_s;
    QTest::newRow("private, '/' in key")
        << hash + u"?q=1"_s << QSize(30, 30) << QSize(30, 30) << u"private"_s;
    QTest::newRow("public") << hash + u"?public=true&q=1"_s << QSize(30, 30) << QSize(30, 30)
                            << u"public"_s;
    // A size with one side zero counts as no size, so the default 100x100 applies and the 30 is
    // dropped.
    QTest::newRow("zero size") << hash << QSize(0, 30) << QSize(100, 100) << u"private"_s;
    QTest::newRow("nothing stored") << u"0"_s << QSize(20, 20) << QSize(20, 20) << u"transparent"_s;
}

void ImageProvidersTest::avatarUrls()
{
    QFETCH(QString, id);
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);
    QFETCH(QString, what);
    const QString privateFolder = m_dir->filePath(u"avatars"_s);
    const QString publicFolder = m_dir->filePath(u"avatars_public"_s);
    QDir().mkpath(privateFolder);
    QDir().mkpath(publicFolder);
    AvatarStorage storage(privateFolder, publicFolder, nullptr);
    const QString red = m_dir->filePath(u"red.png"_s);
    const QString blue = m_dir->filePath(u"blue.png"_s);
    writeFile(red, png(quadrants({64, 64}, Qt::red)));
    // Magenta and not blue, whatever the name says: blue is already the top right quadrant of the
    // pattern.
    writeFile(blue, png(quadrants({64, 64}, Qt::magenta)));
    // The URL-safe spelling of the hash in the URLs ("/" stands for "_").
    const QString key = u"q83vEjRWeJASNFZ4kBI0Vniq_-3vASNFZ4mrze8BI0U="_s;
    // The two copies of one key differ in their top left quadrant, so the answer shows which
    // folder it was read from.
    storage.saveImage(key, red, false, false);
    storage.saveImage(key, blue, true, false);
    AvatarImageProvider provider(&storage);
    // A drawn picture is an expected case: it reports no missing file.
    if (what == u"drawn"_s)
        QTest::failOnWarning(QRegularExpression(u"."_s));

    // An impossible size as a marker: if it is still there after the call, the provider did not
    // report one.
    QSize reported(-7, -7);
    const QImage image = provider.requestImage(id, &reported, requested);
    QCOMPARE(image.size(), expected);
    if (what == u"drawn"_s) {
        // Only stored pictures report a size. For drawn and transparent ones the caller's variable
        // stays untouched.
        QCOMPARE(reported, QSize(-7, -7));
        // The corner is clear while the middle of the top edge, six pixels down, is dark: (50, 6)
        // in the 100x100 picture.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(expected.width() / 2, 6).rgb(), QColor(0x1D, 0x1D, 0x1F).rgb());
    } else if (what == u"transparent"_s) {
        QCOMPARE(reported, QSize(-7, -7));
        QCOMPARE(image.pixelColor(10, 10).alpha(), 0);
    } else {
        // The size reported is that of the returned image, not that of the 64x64 file.
        QCOMPARE(reported, expected);
        QVERIFY(showsQuadrants(image, what == u"public"_s ? QColor(Qt::magenta) : QColor(Qt::red)));
    }
}

void ImageProvidersTest::avatarsWithoutAStore()
{
    // The provider has to cope with having no store: the drawn pictures do not need one, and other
    // keys get a transparent image of the requested size.
    AvatarImageProvider provider(nullptr);
    QSize reported;
    const QImage support = provider.requestImage(u"support"_s, &reported, QSize(40, 40));
    QCOMPARE(support.size(), QSize(40, 40));
    QCOMPARE(support.pixelColor(20, 6).rgb(), QColor(0x1D, 0x1D, 0x1F).rgb());
    const QImage favorites = provider.requestImage(u"favorites?q=1"_s, &reported, QSize(40, 40));
    QCOMPARE(favorites.pixelColor(20, 6).rgb(), QColor(0x1D, 0x1D, 0x1F).rgb());
    const QImage other = provider.requestImage(
        u"q83vEjRWeJASNFZ4kBI0Vniq_-3vASNFZ4mrze8BI0U=?q=2"_s, &reported, QSize(30, 30));
    QCOMPARE(other.size(), QSize(30, 30));
    QCOMPARE(other.pixelColor(15, 15).alpha(), 0);
}

void ImageProvidersTest::chatImagesFromEightThreadsWhileWriting()
{
    constexpr int kImages = 8;
    // Any two of these differ by at least 40 in some channel, so near() cannot take one image for
    // another.
    const QColor colours[kImages] = {Qt::red,     Qt::cyan,     Qt::magenta, Qt::yellow,
                                     Qt::darkRed, Qt::darkCyan, Qt::gray,    Qt::darkYellow};
    for (int i = 0; i < kImages; ++i)
        addAttachment(i + 1, png(quadrants({200, 160}, colours[i])));
    ChatImageProvider provider(m_decryptor.get(), m_files);

    // Counted across eight threads, hence atomic. The comparison itself is made on the test's
    // thread once they are done.
    std::atomic<int> wrong {0};
    QList<QThread *> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which the loop below waits for.
        threads.append(QThread::create([&, t] {
            for (int round = 0; round < 6; ++round) {
                // In one round the eight threads ask for eight different images, and later rounds
                // come back to the same image and size: image 0 at 64x32 goes to thread 0 in round
                // 0, thread 6 in round 2 and thread 4 in round 4. Both fresh and already cached
                // previews are requested this way.
                const int index = (t + round) % kImages;
                const QSize size = round % 2 ? QSize(50, 40) : QSize(64, 32);
                const QImage image = request(provider, QString::number(index + 1), size);
                if (image.size() != size || !showsQuadrants(image, colours[index]))
                    ++wrong;
            }
        }));
        threads.last()->start();
    }
    // Meanwhile other rows of the table change on the database thread.
    qint64 next = 1000;
    // This loop is also the wait for the threads: it ends only when each has finished, which must
    // be so before they are deleted.
    while (std::any_of(threads.cbegin(), threads.cend(),
                       [](QThread *thread) { return !thread->isFinished(); })) {
        Proto::Attachment other;
        other.setAttachmentId(next++);
        other.setFileName(u"other"_s);
        persist(other);
    }
    qDeleteAll(threads);
    QCOMPARE(wrong.load(), 0);
    // Shows that at least one write took place while a thread was still running.
    QVERIFY(next > 1000);
}

// A pool thread's connection that did not open is made again; one that opened is kept and sees
// what is stored after it.
void ImageProvidersTest::chatImagesOnceTheDatabaseOpens()
{
    const QString later = m_dir->filePath(u"later.sqlite"_s);
    // The decryptor is given a database that does not exist yet, so the first request cannot
    // succeed.
    const AttachmentDecryptor decryptor(later, m_engine.get());
    ChatImageProvider provider(&decryptor, m_files);
    QVERIFY(request(provider, u"4"_s, QSize(40, 40)).isNull());

    // Replaces the fixture's manager, so that addAttachment() now writes to the database the
    // decryptor looks at.
    m_db = std::make_unique<DatabaseManager>(later);
    addAttachment(4, png(quadrants({80, 80}, Qt::red)));
    QVERIFY(showsQuadrants(request(provider, u"4"_s, QSize(40, 40)), Qt::red));
    addAttachment(5, png(quadrants({80, 80}, Qt::cyan)));
    QVERIFY(showsQuadrants(request(provider, u"5"_s, QSize(40, 40)), Qt::cyan));
}

void ImageProvidersTest::refusedFilesAreNotShownNorCached_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("forged byte") << u"forged"_s;
    QTest::newRow("truncated") << u"truncated"_s;
    QTest::newRow("wrong key") << u"key"_s;
    QTest::newRow("not an image") << u"text"_s;
}

void ImageProvidersTest::refusedFilesAreNotShownNorCached()
{
    QFETCH(QString, damage);
    // In the "text" row the file is encrypted correctly and its keys match; only the decrypted
    // content is no image.
    Proto::Attachment record
        = addAttachment(7,
                        damage == u"text"_s ? QByteArray("plain text, no image")
                                            : png(quadrants({90, 90}, Qt::red)));
    QByteArray encrypted = readFile(encryptedPath(7));
    if (damage == u"forged"_s) {
        // A byte of the image data: the content still decrypts, its HMAC no longer matches.
        encrypted[40] = char(encrypted[40] ^ 0x01);
        writeFile(encryptedPath(7), encrypted);
    } else if (damage == u"truncated"_s) {
        writeFile(encryptedPath(7), encrypted.left(encrypted.size() / 2));
    } else if (damage == u"key"_s) {
        // The file stays as it was; the record gets another HMAC key of 16 bytes, so
        // authentication fails from the other side.
        record.setHmacKey(QString::fromLatin1(QByteArray(16, 'k').toBase64()));
        persist(record);
    }
    ChatImageProvider provider(m_decryptor.get(), m_files);

    QVERIFY(request(provider, u"7"_s, QSize(40, 40)).isNull());
    // Asked twice because a preview wrongly written by the first request would answer the second.
    QVERIFY(request(provider, u"7"_s, QSize(40, 40)).isNull());
    const QString folder = m_files + u'/' + record.internalFileName();
    // Holds both when the folder was never made and when it is empty.
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
}

void ImageProvidersTest::previewIsCachedPerSize()
{
    const Proto::Attachment record = addAttachment(3, png(quadrants({320, 240}, Qt::red)));
    ChatImageProvider provider(m_decryptor.get(), m_files);
    const QString folder = m_files + u'/' + record.internalFileName();

    QVERIFY(request(provider, u"0"_s, QSize(10, 10)).isNull()); // no such record
    // Unlike avatars, a chat image requested with an empty size has no default and is refused.
    QVERIFY(request(provider, u"3"_s, QSize(0, 0)).isNull());
    QVERIFY(showsQuadrants(request(provider, u"3"_s, QSize(160, 120)), Qt::red));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);

    // The second request of that size reads only the preview.
    const QString away = encryptedPath(3) + u".away"_s;
    // With the encrypted file moved away, only the preview can answer. The 80x60 request below
    // fails for that reason: nothing is cached for that size.
    QVERIFY(QFile::rename(encryptedPath(3), away));
    const QImage cached = request(provider, u"3"_s, QSize(160, 120));
    QCOMPARE(cached.size(), QSize(160, 120));
    QVERIFY(showsQuadrants(cached, Qt::red));
    QVERIFY(request(provider, u"3"_s, QSize(80, 60)).isNull());
    QVERIFY(QFile::rename(away, encryptedPath(3)));

    // Another size decrypts the whole file again and writes its own preview; the image as it is
    // is not cached.
    QVERIFY(showsQuadrants(request(provider, u"3"_s, QSize(80, 60)), Qt::red));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    // The "original/" prefix with an invalid size gives the full 320x240, and the file count after
    // it stays at two.
    QCOMPARE(request(provider, u"original/3"_s, QSize(-1, -1)).size(), QSize(320, 240));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
}

void ImageProvidersTest::previewCacheHasKeysOfItsOwn()
{
    const FileKeys keys {QByteArray(32, 'a'), QByteArray(16, 'b'), QByteArray(16, 'c')};
    // Both caches get the same size and the same attachment keys, so only the name can make their
    // own keys differ.
    const vorlane::PreviewCache first(m_files, u"one"_s, QSize(10, 10), keys);
    const vorlane::PreviewCache second(m_files, u"two"_s, QSize(10, 10), keys);
    QVERIFY(first.write("first preview"));
    QVERIFY(second.write("second preview"));
    QCOMPARE(first.read(), QByteArray("first preview"));
    const QByteArray once = readFile(first.path());
    // The same content is written again so that the two files can differ only through the
    // encryption.
    QVERIFY(first.write("first preview"));
    const QByteArray twice = readFile(first.path());
    // A fresh IV on every write, and never the attachment's own.
    QVERIFY(once.left(16) != twice.left(16));
    QVERIFY(once.left(16) != keys.iv);
    QVERIFY(once.left(16) != readFile(second.path()).left(16));

    // The attachment's own keys do not open it; nor does the other cache's.
    for (const QByteArray &iv : {keys.iv, twice.left(16)}) {
        // The file starts with its 16-byte IV and the rest is the body. The loop tries the
        // attachment's IV and the one really used, so that in the second pass only the keys can be
        // the reason for the failure.
        QByteArray body = twice.mid(16);
        QBuffer input(&body);
        input.open(QIODevice::ReadOnly);
        QByteArray plain;
        QBuffer output(&plain);
        output.open(QIODevice::WriteOnly);
        QVERIFY(!CryptoEngine::symmetricDecrypt(&input, &output, keys.aesKey, iv, keys.hmacKey));
    }
    // Puts the other cache's intact file in this one's place. It must not be read as this preview,
    // and read() deletes what it cannot open, so that it can be made anew.
    writeFile(first.path(), readFile(second.path()));
    QVERIFY(first.read().isEmpty());
    QVERIFY(!QFile::exists(first.path()));

    // Attachments without keys of their own (envelopes) have no cache.
    QVERIFY(!vorlane::PreviewCache(m_files, u"three"_s, QSize(10, 10), {}).isUsable());
    // A name with "../" would put the preview outside the folder, so such a cache reports itself
    // unusable.
    QVERIFY(!vorlane::PreviewCache(m_files, u"../x"_s, QSize(10, 10), keys).isUsable());
}

void ImageProvidersTest::groupAttachmentOpensWithGroupKey()
{
    unsigned char *privateDer = nullptr;
    unsigned char *publicDer = nullptr;
    int privateLength = 0;
    int publicLength = 0;
    CryptoEngine::generateRsaKeypair(&privateDer, &privateLength, &publicDer, &publicLength);
    // QByteArray copies the bytes, so the two C buffers can be freed right after.
    const QByteArray privateKey(reinterpret_cast<const char *>(privateDer), privateLength);
    const QByteArray publicKey(reinterpret_cast<const char *>(publicDer), publicLength);
    free(privateDer);
    free(publicDer);
    EVP_PKEY *sealKey
        = CryptoEngine::makePublicKeyFromB64Der(publicKey.toBase64(QByteArray::Base64UrlEncoding));
    // The picture is sealed to the group's public key. No symmetric keys come back for the record,
    // as they do in addAttachment().
    const QByteArray sealed
        = m_engine->rsaEncryptAndPack(png(quadrants({60, 60}, Qt::red)), sealKey);
    // The key object belongs to the caller and is no longer needed once the data is sealed.
    EVP_PKEY_free(sealKey);
    QVERIFY(!sealed.isEmpty());
    writeFile(encryptedPath(9), sealed);

    Proto::Group group;
    group.setUuid(u"7d9f2c1e-4b3a-4f6e-9a8b-1c2d3e4f5a6b"_s);
    group.setPrivateKey(QString::fromLatin1(privateKey.toBase64(QByteArray::Base64UrlEncoding)));
    Proto::Message message;
    message.setMessageId(90);
    // The link that makes the file readable: attachment 9 names message 90, the message names the
    // group, and the group holds the private key.
    message.setGroupUuid(group.uuid());
    Proto::Attachment record;
    record.setAttachmentId(9);
    record.setMessageId(90);
    record.setEncryptedPath(encryptedPath(9));
    record.setInternalFileName(u"sealed"_s);
    m_db->invoke(
        [&] {
            QVERIFY(m_db->wgroups()->persist({QProtobufPersistObject::create(group)}));
            QVERIFY(m_db->wmessages()->persist({QProtobufPersistObject::create(message)}));
        },
        true);
    persist(record);
    ChatImageProvider provider(m_decryptor.get(), m_files);

    QVERIFY(showsQuadrants(request(provider, u"9"_s, QSize(30, 30)), Qt::red));
    // The record has no keys from which a preview cache could be set up, so the image is shown but
    // not cached.
    QVERIFY(QDir(m_files + u"/sealed"_s).entryList(QDir::Files).isEmpty());
}

void ImageProvidersTest::dragOutWritesOnlyAuthenticFiles()
{
    const QByteArray content = png(quadrants({20, 20}, Qt::red));
    addAttachment(5, content);
    const QString target = m_dir->filePath(u"dropped.png"_s);
    QVERIFY(m_decryptor->writeDecryptedFile(u"5"_s, target));
    // Compared byte for byte, since a dropped file has to be the original and not a newly encoded
    // picture.
    QCOMPARE(readFile(target), content);

    QByteArray encrypted = readFile(encryptedPath(5));
    // One flipped bit in the encrypted file is enough for the copy to be refused.
    encrypted[20] = char(encrypted[20] ^ 0x40);
    writeFile(encryptedPath(5), encrypted);
    const QString forged = m_dir->filePath(u"forged.png"_s);
    QVERIFY(!m_decryptor->writeDecryptedFile(u"5"_s, forged));
    // A new target name, so its size tells about this call alone: nothing of the forged content
    // may be left in it.
    QCOMPARE(QFileInfo(forged).size(), 0);
    QVERIFY(!m_decryptor->writeDecryptedFile(u"404"_s, m_dir->filePath(u"none"_s)));
    QVERIFY(!m_decryptor->writeDecryptedFile(u"5x"_s, m_dir->filePath(u"none"_s)));
}

VORLANE_GUI_TEST_MAIN(ImageProvidersTest)
#include "ImageProvidersTest.moc"
