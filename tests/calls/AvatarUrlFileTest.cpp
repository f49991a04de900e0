// The call page's avatar URLs against an avatar store in a temporary folder: which file a URL
// names (private or public, either Base64 form of the id) and its content type; ids that name
// no file, or a file outside the store, give none.
// The tables are written with plain literals.
#undef QT_NO_CAST_FROM_ASCII
#include "calls/AvatarUrlFile.h"
#include "attachments/avatars/AvatarStorage.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A key hash whose Base64 forms differ: standard has "+" and "/", URL-safe "-" and "_".
const QString kStandardId = QStringLiteral("ab+/cd+/ef==");
const QString kUrlSafeId = QStringLiteral("ab-_cd-_ef==");
const QString kPublicOnly = QStringLiteral("cHVibGljLW9ubHk=");

QByteArray pngBytes(Qt::GlobalColor color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class AvatarUrlFileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QDir(m_root.path()).mkpath("avatars"));
        QVERIFY(QDir(m_root.path()).mkpath("avatars_public"));
        m_avatars = std::make_unique<AvatarStorage>(m_root.filePath("avatars"),
                                                    m_root.filePath("avatars_public"), nullptr);
        m_avatars->saveImage(kUrlSafeId, pngBytes(Qt::red), false);
        m_avatars->saveImage(kUrlSafeId, pngBytes(Qt::blue), true);
        m_avatars->saveImage(kPublicOnly, pngBytes(Qt::green), true);
    }

    void answer_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("file"); // "private", "public" or "" for none

        QTest::newRow("private, URL-safe id") << "image://avatar/" + kUrlSafeId + "?q=1"
                                              << "private";
        QTest::newRow("private, standard id, percent-encoded") << "image://avatar/"
                + QString::fromLatin1(QUrl::toPercentEncoding(kStandardId)) + "?q=2"
                                                               << "private";
        QTest::newRow("public asked") << "image://avatar/" + kUrlSafeId + "?public=true&q=3"
                                      << "public";
        QTest::newRow("public only, asked") << "image://avatar/" + kPublicOnly + "?public=true&q=4"
                                            << "public";
        QTest::newRow("public only, private asked") << "image://avatar/" + kPublicOnly + "?q=5"
                                                    << "";
        QTest::newRow("no file") << "image://avatar/bm9uZQ==?q=6"
                                 << "";
        QTest::newRow("path out of the store") << "image://avatar/..%2F..%2Fetc%2Fpasswd?q=7"
                                               << "";
        QTest::newRow("empty id") << "image://avatar/?q=8"
                                  << "";
    }

    void answer()
    {
        QFETCH(QString, url);
        QFETCH(QString, file);
        const auto reply = vorlane::calls::avatarUrlFile(*m_avatars, QUrl(url));
        if (file.isEmpty()) {
            QCOMPARE(reply.path, QString());
            return;
        }
        QVERIFY(reply.path.startsWith(
            m_root.filePath(file == "public" ? "avatars_public/" : "avatars/")));
        QCOMPARE(reply.contentType, QByteArray("image/png"));
        QImage image(reply.path);
        QVERIFY(!image.isNull());
    }

private:
    QTemporaryDir m_root;
    std::unique_ptr<AvatarStorage> m_avatars;
};

VORLANE_TEST_MAIN(AvatarUrlFileTest)
#include "AvatarUrlFileTest.moc"
