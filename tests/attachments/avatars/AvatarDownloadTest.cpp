// Avatar downloads over https from nginx with a test certificate: a stored image, a file past the
// size cap and an empty file; a server file uuid that could change the request path is refused.

#include "attachments/avatars/AvatarStorage.h"

#include "support/LogCapture.h"
#include "support/NginxTlsServers.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the store's download path against a local TLS server. initTestCase() starts the server,
// adds its root certificate to the default SSL configuration and writes the served files once,
// while init() gives each data row a new store over two empty folders. downloads() then compares
// the log text, the signal count and the contents of both folders, so files left by an earlier row
// would spoil the result.
class AvatarDownloadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void downloads_data();
    void downloads();
    void hostileFileUuidIsRefused();

private:
    // Lives as long as the test object, because the served files are shared by the data rows.
    NginxTlsServers m_servers;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AvatarStorage> m_storage;
};

void AvatarDownloadTest::initTestCase()
{
    QString error;
    QVERIFY2(m_servers.start(&error), qPrintable(error));
    // defaultConfiguration() returns a copy, so the changed configuration has to be set back. This
    // comes before the first request; without it the server's certificate chain would not be
    // accepted.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(m_servers.rootCaPath());
    QSslConfiguration::setDefaultConfiguration(configuration);

    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QVERIFY(writeFile(m_servers.wwwPath() + u"/avatar.png"_s, bytes));
    // A PNG header, then more than the cap allows.
    QVERIFY(writeFile(m_servers.wwwPath() + u"/huge.png"_s,
                      bytes.left(16) + QByteArray(AvatarStorage::kMaxDownloadBytes + 1, 'x')));
    // The file exists with zero bytes, unlike /none.png, which is not written here and stands for
    // the missing case.
    QVERIFY(writeFile(m_servers.wwwPath() + u"/empty.png"_s, QByteArray()));
}

void AvatarDownloadTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(m_dir->filePath(u"avatars"_s));
    QDir().mkpath(m_dir->filePath(u"avatars_public"_s));
    m_storage = std::make_unique<AvatarStorage>(m_dir->filePath(u"avatars"_s),
                                                m_dir->filePath(u"avatars_public"_s), nullptr);
}

void AvatarDownloadTest::cleanup()
{
    // The store goes first, since QTemporaryDir deletes the folders it works in when it is
    // destroyed.
    m_storage.reset();
    m_dir.reset();
}

void AvatarDownloadTest::downloads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("log");
    QTest::newRow("image") << u"/avatar.png"_s << true << u"Avatar download finished"_s;
    QTest::newRow("past the cap") << u"/huge.png"_s << false << u"Avatar download exceeds"_s;
    QTest::newRow("empty") << u"/empty.png"_s << false
                           << u"Avatar file does not exist or is empty:"_s;
    // This text begins with the text of the "image" row, so the log alone does not tell the two
    // apart; the signal count and the folder listings do.
    QTest::newRow("missing") << u"/none.png"_s << false << u"Avatar download finished error"_s;
}

void AvatarDownloadTest::downloads()
{
    QFETCH(QString, path);
    QFETCH(bool, stored);
    QFETCH(QString, log);
    LogCapture logs(LogCapture::PassOn);
    const QString key = u"abcdefgh"_s;
    QSignalSpy publicChanged(m_storage.get(), &AvatarStorage::publicImageChanged);

    m_storage->downloadImage(m_servers.url(u"good"_s, path).toString(), key, true);
    // The download is asynchronous: the macro runs the event loop until the row's text is logged,
    // for at most 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(logs.contains(log), 20000);
    // For the capped and the empty file the first text is not the closing one, so the folders are
    // looked at only once the end of the download is logged too.
    QTRY_VERIFY(logs.contains(u"Avatar download finished"_s));
    QCOMPARE(publicChanged.count(), stored ? 1 : 0);
    const QStringList expected = stored ? QStringList {u"abcdefgh.png"_s} : QStringList();
    QCOMPARE(QDir(m_dir->filePath(u"avatars_public"_s)).entryList(QDir::Files), expected);
    // A stored public picture also fills the private copy that is missing here, so both folders
    // hold the same name.
    QCOMPARE(QDir(m_dir->filePath(u"avatars"_s)).entryList(QDir::Files), expected);
    if (stored)
        QCOMPARE(m_storage->getImage(key, QSize(), true).pixelColor(3, 3), QColor(Qt::red));
}

void AvatarDownloadTest::hostileFileUuidIsRefused()
{
    LogCapture logs;
    m_storage->downloadImage(u"../users/me"_s, u"abcdefgh"_s, false);
    // No event loop runs between the call and this check, so the refusal has to be logged before
    // downloadImage() returns.
    QVERIFY(logs.contains(u"Refused file uuid"_s));
    QVERIFY(QDir(m_dir->filePath(u"avatars_public"_s)).entryList(QDir::Files).isEmpty());
}

VORLANE_GUI_TEST_MAIN(AvatarDownloadTest)
#include "AvatarDownloadTest.moc"
