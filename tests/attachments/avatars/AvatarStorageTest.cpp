// The avatar store's files: naming and normalisation, which files each save, removal and revert
// touches (exactly the key's own), scaled copies, the size cap and the crop.

#include "attachments/avatars/AvatarStorage.h"
#include "attachments/avatars/AvatarFiles.h"

#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One 32-byte hash in both alphabets.
const QString kStandardHash = u"q83vEjRWeJASNFZ4kBI0Vniq/+3vASNFZ4mrze8BI0U="_s;
// '/' and '+' are written as '_' and '-'. This spelling is also the file name, in which a '/'
// would start a subfolder.
const QString kUrlSafeHash = u"q83vEjRWeJASNFZ4kBI0Vniq_-3vASNFZ4mrze8BI0U="_s;

// Sorted by name, so results compare directly with the literal lists: '.' sorts before '_' and '_'
// before letters, which puts "abcd.png" before "abcd_40x40.png" and that before "abcdefgh.png". A
// folder that does not exist gives an empty list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Overwrites a file already at the path, writes PNG whatever the extension says, and returns the
// path so that the call can stand as an argument of saveImage().
QString writeImage(const QString &path, const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    image.save(path, "PNG");
    return path;
}

} // namespace

// Each test gets its own private and public folder with a new store over them, and checks the
// store from two sides: through its getters and signals, and by listing or replacing the files
// directly. Pictures are plain colours, so one pixel tells which save a file came from. Source
// pictures lie beside the two folders, not inside them, and so do not show up in the listings.
class AvatarStorageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void normalisation_data();
    void normalisation();
    void onlyTheKeysOwnFilesChange_data();
    void onlyTheKeysOwnFilesChange();
    void publicCopyCreatesMissingPrivateCopy();
    void removingFavoritesSendsUpdateOnlyWhenAsked();
    void baseImagesAreCapped_data();
    void baseImagesAreCapped();
    void cropIsClippedToCircle();
    void savesReportWhetherTheyStored_data();
    void savesReportWhetherTheyStored();
    void scaledCopyIsMadeOnceAndDroppedBySave();
    void revertGoesBackToPublicCopy();
    void bytesAreStoredWithoutSignal();
    void storedDownloadFollowsCustomAvatarFlag_data();
    void storedDownloadFollowsCustomAvatarFlag();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The tests list and change files under these two paths themselves, so they have to be the
    // same paths the store was given.
    QString m_private;
    QString m_public;
    std::unique_ptr<AvatarStorage> m_storage;
};

void AvatarStorageTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_private = m_dir->filePath(u"avatars"_s);
    m_public = m_dir->filePath(u"avatars_public"_s);
    QDir().mkpath(m_private);
    QDir().mkpath(m_public);
    m_storage = std::make_unique<AvatarStorage>(m_private, m_public, nullptr);
}

void AvatarStorageTest::cleanup()
{
    // The store is destroyed before the temporary folder that holds its files.
    m_storage.reset();
    m_dir.reset();
}

void AvatarStorageTest::normalisation_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    // Both spellings of a hash have to end in one name; otherwise a picture saved under one would
    // not be found under the other.
    QTest::newRow("standard pkHash") << kStandardHash << kUrlSafeHash;
    QTest::newRow("url-safe pkHash") << kUrlSafeHash << kUrlSafeHash;
    QTest::newRow("braced uuid") << u"{7d9f2c1e-4b3a-4f6e-9a8b-1c2d3e4f5a6b}"_s
                                 << u"7d9f2c1e-4b3a-4f6e-9a8b-1c2d3e4f5a6b"_s;
    // The names of these two words are one character shorter than the key, while a key such as
    // "abcdefgh" in the later tests keeps its full length.
    QTest::newRow("favorites") << u"favorites"_s << u"favorite"_s;
    QTest::newRow("temporary") << u"temporary"_s << u"temporar"_s;
    // "0" and the empty key have no name, and the path built from them is empty as well, so no
    // file called ".png" or "0.png" can come about.
    QTest::newRow("zero") << u"0"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void AvatarStorageTest::normalisation()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QCOMPARE(AvatarFiles::normalizedKey(key), name);
    const QString expected = name.isEmpty() ? QString() : m_private + u'/' + name + u".png"_s;
    // An invalid QSize asks for the base picture, which has no size in its name.
    QCOMPARE(m_storage->avatarName(key, QSize(), false), expected);
    // A valid size is appended as width, 'x', height: 40 by 30 gives "_40x30".
    if (!name.isEmpty())
        QCOMPARE(m_storage->avatarName(key, QSize(40, 30), true),
                 m_public + u'/' + name + u"_40x30.png"_s);
}

// Every folder starts with the files of the keys "abcd" (base, two scaled copies), "abcdefgh"
// (a key that the first one prefixes), a stray "abcd_x.png" and a non-image "abcd.txt".
void AvatarStorageTest::onlyTheKeysOwnFilesChange_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");

    // In the order filesIn() returns, since the lists are compared element by element.
    const QStringList all {u"abcd.png"_s,          u"abcd.txt"_s,   u"abcd_40x40.png"_s,
                           u"abcd_64x32.png"_s,    u"abcd_x.png"_s, u"abcdefgh.png"_s,
                           u"abcdefgh_40x40.png"_s};
    // "abcd.txt" stays because it is no PNG, "abcd_x.png" because "x" is no size, and the
    // "abcdefgh" files because the key only begins with the same letters.
    const QStringList withoutAbcd {u"abcd.txt"_s, u"abcd_x.png"_s, u"abcdefgh.png"_s,
                                   u"abcdefgh_40x40.png"_s};
    // A save leaves the new base picture and none of the old scaled copies, which would still show
    // the previous avatar.
    QStringList replaced = withoutAbcd;
    replaced.insert(0, u"abcd.png"_s);
    QStringList cropped = replaced;

    QTest::newRow("set") << u"set"_s << u"abcd"_s << replaced;
    QTest::newRow("replace") << u"replace"_s << u"abcd"_s << replaced;
    QTest::newRow("crop") << u"crop"_s << u"abcd"_s << cropped;
    QTest::newRow("delete") << u"delete"_s << u"abcd"_s << withoutAbcd;
    // The reverse direction: removing the longer key must not touch the files of the key it begins
    // with.
    QTest::newRow("delete longer key")
        << u"delete"_s << u"abcdefgh"_s
        << QStringList {u"abcd.png"_s, u"abcd.txt"_s, u"abcd_40x40.png"_s, u"abcd_64x32.png"_s,
                        u"abcd_x.png"_s};
    // A key without a name matches no files. If it were taken as an empty prefix, a removal could
    // clear the folder.
    QTest::newRow("delete empty key") << u"delete"_s << QString() << all;
    QTest::newRow("delete zero") << u"delete"_s << u"0"_s << all;
    QTest::newRow("set zero") << u"set"_s << u"0"_s << all;
    QTest::newRow("crop empty key") << u"crop"_s << QString() << all;
}

void AvatarStorageTest::onlyTheKeysOwnFilesChange()
{
    QFETCH(QString, operation);
    QFETCH(QString, key);
    QFETCH(QStringList, expected);

    const QString source = writeImage(m_dir->filePath(u"source.png"_s), {50, 50}, Qt::red);
    // Both folders get the same files, so an operation that reached into the wrong folder would
    // show in its listing.
    for (const bool isPublic : {false, true}) {
        const QString folder = isPublic ? m_public : m_private;
        for (const QString &name : {u"abcd.png"_s, u"abcd_40x40.png"_s, u"abcd_64x32.png"_s,
                                    u"abcd_x.png"_s, u"abcdefgh.png"_s, u"abcdefgh_40x40.png"_s})
            writeImage(folder + u'/' + name, {8, 8}, Qt::blue);
        writeFile(folder + u"/abcd.txt"_s, "text");
    }
    // Taken before the operation. The operations below work on the private copy, so the public
    // folder has to look the same afterwards.
    const QStringList untouched = filesIn(m_public);

    if (operation == u"set"_s) {
        m_storage->saveImage(key, source, false, false);
    } else if (operation == u"replace"_s) {
        // The second save meets a base picture that already exists, and has to replace it without
        // leaving an extra file.
        m_storage->saveImage(key, source, false, false);
        m_storage->saveImage(key, source, false, false);
    } else if (operation == u"crop"_s) {
        m_storage->saveImage(key, source, QPoint(0, 0), QSize(20, 20));
    } else {
        // An empty path asks for removal instead of a save.
        m_storage->saveImage(key, QString(), false, false);
    }

    QCOMPARE(filesIn(m_private), expected);
    QCOMPARE(filesIn(m_public), untouched);
    // Only rows that stored the red source are checked; in the others "abcd.png" is missing or
    // still the blue start picture. Pixel (10, 10) is the centre of the 20x20 crop, so the
    // circular clipping leaves it opaque, and it lies outside the old 8x8 picture.
    if (expected.contains(u"abcd.png"_s) && operation != u"delete"_s && !key.isEmpty()
        && key != u"0"_s)
        QCOMPARE(QImage(m_private + u"/abcd.png"_s).pixelColor(10, 10), QColor(Qt::red));
}

void AvatarStorageTest::publicCopyCreatesMissingPrivateCopy()
{
    const QString source = writeImage(m_dir->filePath(u"a.png"_s), {30, 30}, Qt::green);
    QSignalSpy changed(m_storage.get(), &AvatarStorage::imageChanged);
    QSignalSpy publicChanged(m_storage.get(), &AvatarStorage::publicImageChanged);

    // Only the public copy is saved, but as no private one exists the store writes that as well,
    // and so both signals are sent once.
    m_storage->saveImage(kStandardHash, source, true, false);
    QCOMPARE(filesIn(m_public), QStringList {kUrlSafeHash + u".png"_s});
    QCOMPARE(filesIn(m_private), QStringList {kUrlSafeHash + u".png"_s});
    QCOMPARE(publicChanged.count(), 1);
    QCOMPARE(changed.count(), 1);

    // A custom private copy stays when the published one changes.
    const QString custom = writeImage(m_dir->filePath(u"b.png"_s), {30, 30}, Qt::yellow);
    m_storage->saveImage(kUrlSafeHash, custom, false, false);
    // This time a private copy exists, so the public save must leave it alone.
    m_storage->saveImage(kUrlSafeHash, source, true, false);
    // Saved under the URL-safe key and read under the standard one: both spellings lead to the
    // same file.
    QCOMPARE(m_storage->getImage(kStandardHash, QSize(), false).pixelColor(5, 5),
             QColor(Qt::yellow));
    QCOMPARE(m_storage->getImage(kStandardHash, QSize(), true).pixelColor(5, 5), QColor(Qt::green));
    QCOMPARE(m_storage->getImagePath(kStandardHash), m_private + u'/' + kUrlSafeHash + u".png"_s);
}

void AvatarStorageTest::removingFavoritesSendsUpdateOnlyWhenAsked()
{
    const QString source = writeImage(m_dir->filePath(u"a.png"_s), {30, 30}, Qt::green);
    QSignalSpy updates(m_storage.get(), &AvatarStorage::favoritesUpdated);
    QSignalSpy changed(m_storage.get(), &AvatarStorage::imageChanged);

    m_storage->saveImage(u"favorites"_s, source, false, false);
    // Asking for a size makes a scaled copy on disk, so the removal below has two files to delete.
    QVERIFY(!m_storage->getImage(u"favorites"_s, QSize(40, 40), false).isNull());
    QCOMPARE(filesIn(m_private), (QStringList {u"favorite.png"_s, u"favorite_40x40.png"_s}));

    // The last argument decides about the update: with false the picture goes silently, with true
    // the same removal sends favoritesUpdated once.
    m_storage->saveImage(u"favorites"_s, QString(), false, false);
    QCOMPARE(updates.count(), 0);
    m_storage->saveImage(u"favorites"_s, source, false, false);
    m_storage->saveImage(u"favorites"_s, QString(), false, true);
    QCOMPARE(updates.count(), 1);
    // The update carries a JSON object whose fileUuid is an empty string, as there is no longer a
    // file to refer to.
    QCOMPARE(updates.first().first().toJsonObject(), (QJsonObject {{u"fileUuid"_s, QString()}}));
    QVERIFY(filesIn(m_private).isEmpty());
    // The signal carries the key as the caller gave it, "favorites", and not the shortened file
    // name "favorite".
    QCOMPARE(changed.last().first().toString(), u"favorites"_s);
}

void AvatarStorageTest::baseImagesAreCapped_data()
{
    QTest::addColumn<bool>("crop");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("stored");
    // The longer side is brought down to 1280 and the other follows in proportion: 2000 * 1280 /
    // 3000 = 853.3, stored as 853.
    QTest::newRow("file 3000x2000") << false << QSize(3000, 2000) << QSize(1280, 853);
    // A picture below the cap keeps its size; it is not enlarged to 1280.
    QTest::newRow("file 800x600") << false << QSize(800, 600) << QSize(800, 600);
    // The cap applies to the cropped area, not to the source it is cut from: 1500 becomes 1280,
    // while 1200 stays.
    QTest::newRow("crop 1500") << true << QSize(1500, 1500) << QSize(1280, 1280);
    QTest::newRow("crop 1200") << true << QSize(1200, 1200) << QSize(1200, 1200);
}

void AvatarStorageTest::baseImagesAreCapped()
{
    QFETCH(bool, crop);
    QFETCH(QSize, size);
    QFETCH(QSize, stored);
    // Large enough for both crops, which start at the top left corner. The rows without a crop
    // overwrite this file with a picture of their own size.
    const QString source = writeImage(m_dir->filePath(u"big.png"_s), {3000, 2000}, Qt::red);
    if (crop)
        m_storage->saveImage(u"abcd"_s, source, QPoint(0, 0), size);
    else
        m_storage->saveImage(u"abcd"_s, writeImage(source, size, Qt::red), false, false);
    QCOMPARE(QImage(m_storage->getImagePath(u"abcd"_s)).size(), stored);
}

void AvatarStorageTest::cropIsClippedToCircle()
{
    QImage source(100, 80, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    // The right half is red from x = 50 on, so the colours in the result show which part of the
    // source was cut out.
    for (int y = 0; y < 80; ++y)
        for (int x = 50; x < 100; ++x)
            source.setPixelColor(x, y, Qt::red);
    const QString path = m_dir->filePath(u"crop.png"_s);
    source.save(path);
    QSignalSpy changed(m_storage.get(), &AvatarStorage::imageChanged);

    // The crop covers source x 30 to 69 and y 10 to 49, which puts the colour boundary at x = 20
    // of the stored picture.
    m_storage->saveImage(u"abcd"_s, path, QPoint(30, 10), QSize(40, 40));
    QCOMPARE(changed.count(), 1);
    const QImage stored(m_storage->getImagePath(u"abcd"_s));
    // 40x40 is below the cap, so stored pixels correspond one to one to source pixels.
    QCOMPARE(stored.size(), QSize(40, 40));
    QCOMPARE(stored.pixelColor(0, 0).alpha(), 0); // a corner outside the circle
    QCOMPARE(stored.pixelColor(39, 39).alpha(), 0);
    QCOMPARE(stored.pixelColor(10, 20), QColor(Qt::blue)); // source x 40
    QCOMPARE(stored.pixelColor(30, 20), QColor(Qt::red)); // source x 60
}

void AvatarStorageTest::savesReportWhetherTheyStored_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("crop");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("stored");
    // The colour expected at the centre after the call. An invalid colour means that no picture is
    // left.
    QTest::addColumn<QColor>("afterwards");
    QTest::newRow("crop") << u"blue.png"_s << true << QSize(20, 20) << true << QColor(Qt::blue);
    QTest::newRow("crop of a missing file")
        << u"missing.png"_s << true << QSize(20, 20) << false << QColor(Qt::red);
    // The name ends in .png but the content is text, so the extension alone must not decide.
    QTest::newRow("crop of a file that is no picture")
        << u"text.png"_s << true << QSize(20, 20) << false << QColor(Qt::red);
    // One zero side is enough to leave no area, and the earlier picture has to survive.
    QTest::newRow("crop of no area")
        << u"blue.png"_s << true << QSize(0, 20) << false << QColor(Qt::red);
    QTest::newRow("file") << u"blue.png"_s << false << QSize() << true << QColor(Qt::blue);
    QTest::newRow("file that is no picture")
        << u"text.png"_s << false << QSize() << false << QColor(Qt::red);
    // A removal that was carried out counts as success, although nothing is stored afterwards.
    QTest::newRow("removal") << QString() << false << QSize() << true << QColor();
}

// A failed save answers false and leaves the stored picture as it was.
void AvatarStorageTest::savesReportWhetherTheyStored()
{
    QFETCH(QString, file);
    QFETCH(bool, crop);
    QFETCH(QSize, size);
    QFETCH(bool, stored);
    QFETCH(QColor, afterwards);
    // A red picture is stored first, so that a failed save has something it could damage.
    m_storage->saveImage(u"abcd"_s, writeImage(m_dir->filePath(u"red.png"_s), {40, 40}, Qt::red),
                         false, false);
    writeImage(m_dir->filePath(u"blue.png"_s), {40, 40}, Qt::blue);
    QFile text(m_dir->filePath(u"text.png"_s));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    // Closing flushes the text to disk before the store opens the file under its own handle.
    text.close();
    const QString path = file.isEmpty() ? QString() : m_dir->filePath(file);

    // Loading a whole file that is no picture logs a critical message. ignoreMessage() also
    // requires it: the test fails if the message does not come. No such message is expected for
    // the crop rows.
    if (!crop && !stored)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"Failed to load image"_s));
    const bool result = crop ? m_storage->saveImage(u"abcd"_s, path, QPoint(10, 10), size)
                             : m_storage->saveImage(u"abcd"_s, path, false, false);
    QCOMPARE(result, stored);
    const QString kept = m_storage->getImagePath(u"abcd"_s);
    // getImagePath() answers with an empty string when the key has no picture.
    QCOMPARE(kept.isEmpty(), !afterwards.isValid());
    if (afterwards.isValid()) {
        const QImage image(kept);
        // The centre is used because a cropped picture is transparent in its corners.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), afterwards);
    }
}

void AvatarStorageTest::scaledCopyIsMadeOnceAndDroppedBySave()
{
    const QString red = writeImage(m_dir->filePath(u"r.png"_s), {64, 64}, Qt::red);
    const QString blue = writeImage(m_dir->filePath(u"b.png"_s), {64, 64}, Qt::blue);
    m_storage->saveImage(u"abcd"_s, red, false, false);

    // The square 64x64 source comes back at exactly the requested 40x20, and the same call writes
    // the scaled copy to disk.
    const QImage first = m_storage->getImage(u"abcd"_s, QSize(40, 20), false);
    QCOMPARE(first.size(), QSize(40, 20));
    const QString sized = m_private + u"/abcd_40x20.png"_s;
    QVERIFY(QFile::exists(sized));
    // Served from the scaled copy from now on.
    writeImage(sized, {40, 20}, Qt::green);
    QCOMPARE(m_storage->getImage(u"abcd"_s, QSize(40, 20), false).pixelColor(1, 1),
             QColor(Qt::green));

    // The green file planted above would still be served if the save did not delete the scaled
    // copies.
    m_storage->saveImage(u"abcd"_s, blue, false, false);
    QVERIFY(!QFile::exists(sized));
    QCOMPARE(m_storage->getImage(u"abcd"_s, QSize(40, 20), false).pixelColor(1, 1),
             QColor(Qt::blue));
    // An unknown key gives a null image and an empty path, so callers can tell it from a stored
    // picture.
    QVERIFY(m_storage->getImage(u"nothing"_s, QSize(40, 20), false).isNull());
    QVERIFY(m_storage->getImagePath(u"nothing"_s).isEmpty());
}

void AvatarStorageTest::revertGoesBackToPublicCopy()
{
    const QString published = writeImage(m_dir->filePath(u"p.png"_s), {32, 32}, Qt::green);
    const QString custom = writeImage(m_dir->filePath(u"c.png"_s), {32, 32}, Qt::yellow);
    // The order matters: the public save fills the missing private copy with green, and the custom
    // save then replaces only that one with yellow.
    m_storage->saveImage(kUrlSafeHash, published, true, false);
    m_storage->saveImage(kUrlSafeHash, custom, false, false);
    // This read is also preparation: it leaves a yellow 16x16 copy on disk, which the revert has
    // to delete.
    QCOMPARE(m_storage->getImage(kUrlSafeHash, QSize(16, 16), false).pixelColor(1, 1),
             QColor(Qt::yellow));
    QSignalSpy changed(m_storage.get(), &AvatarStorage::imageChanged);

    m_storage->revertPublicImage(kStandardHash);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_storage->getImage(kUrlSafeHash, QSize(), false).pixelColor(1, 1), QColor(Qt::green));
    // The scaled copies of the custom avatar went with it.
    QCOMPARE(m_storage->getImage(kUrlSafeHash, QSize(16, 16), false).pixelColor(1, 1),
             QColor(Qt::green));

    // Without a private copy the public one is copied all the same.
    m_storage->saveImage(kUrlSafeHash, QString(), false, false);
    m_storage->revertPublicImage(kUrlSafeHash);
    QCOMPARE(m_storage->getImage(kUrlSafeHash, QSize(), false).pixelColor(1, 1), QColor(Qt::green));
}

void AvatarStorageTest::bytesAreStoredWithoutSignal()
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG on purpose: the bytes need not be PNG to end up readable under the key's .png path.
    image.save(&buffer, "JPG");
    QSignalSpy changed(m_storage.get(), &AvatarStorage::imageChanged);

    // This overload takes the encoded picture itself instead of a path and, unlike the path
    // overload, sends no imageChanged.
    m_storage->saveImage(u"abcd"_s, bytes, false);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(QImage(m_storage->getImagePath(u"abcd"_s)).size(), QSize(10, 10));
    // Bytes that cannot be decoded leave the earlier picture in place, so its 10x10 size is still
    // found.
    m_storage->saveImage(u"abcd"_s, QByteArrayLiteral("not an image"), false);
    QCOMPARE(QImage(m_storage->getImagePath(u"abcd"_s)).size(), QSize(10, 10));

    // Clears the private folder whatever keys its files belong to.
    m_storage->cleanupStorage();
    QVERIFY(filesIn(m_private).isEmpty());
}

void AvatarStorageTest::storedDownloadFollowsCustomAvatarFlag_data()
{
    QTest::addColumn<bool>("avatarEdited");
    QTest::addColumn<bool>("hadPrivate");
    QTest::addColumn<QColor>("privateColour");
    // Without the custom flag the private copy follows the download, so yellow gives way to green.
    QTest::newRow("no custom avatar") << false << true << QColor(Qt::green);
    QTest::newRow("custom avatar") << true << true << QColor(Qt::yellow);
    // The flag protects an existing private copy only. With none there, the downloaded picture
    // fills the gap.
    QTest::newRow("custom flag, no private copy") << true << false << QColor(Qt::green);
}

void AvatarStorageTest::storedDownloadFollowsCustomAvatarFlag()
{
    QFETCH(bool, avatarEdited);
    QFETCH(bool, hadPrivate);
    QFETCH(QColor, privateColour);
    if (hadPrivate)
        m_storage->saveImage(kUrlSafeHash,
                             writeImage(m_dir->filePath(u"c.png"_s), {30, 30}, Qt::yellow), false,
                             false);
    const QString downloaded = writeImage(m_dir->filePath(u"d.png"_s), {30, 30}, Qt::green);

    m_storage->storeAvatar(kUrlSafeHash, downloaded, true, avatarEdited, false);
    // The public copy takes the downloaded picture in each row; only the private one depends on
    // the flag.
    QCOMPARE(m_storage->getImage(kUrlSafeHash, QSize(), true).pixelColor(3, 3), QColor(Qt::green));
    QCOMPARE(m_storage->getImage(kUrlSafeHash, QSize(), false).pixelColor(3, 3), privateColour);
}

VORLANE_GUI_TEST_MAIN(AvatarStorageTest)
#include "AvatarStorageTest.moc"
