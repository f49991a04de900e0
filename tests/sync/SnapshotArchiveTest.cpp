// Unpacking snapshot archives that the fuzz target found trouble in (fixtures/): an entry that
// cannot be opened is skipped with a log line that says why, its file is not made, and the
// entries after it are still unpacked.
#include "sync/SnapshotArchive.h"

#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class SnapshotArchiveTest : public QObject
{
    Q_OBJECT

private slots:
    void refusedEntry_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QByteArray>("keptContent");

        // The first entry's flags name the strong encryption, which libzip cannot open (and
        // leaked what it set up for it).
        QTest::newRow("strong encryption")
            << u"strong-encryption.zip"_s << u"strong"_s << u"encryption method not supported"_s
            << u"plain"_s << QByteArray("kept");
    }
    void refusedEntry()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, refused);
        QFETCH(QString, reason);
        QFETCH(QString, kept);
        QFETCH(QByteArray, keptContent);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString archive = folder.filePath(u"snapshot.zip"_s);
        QVERIFY(
            QFile::copy(QStringLiteral(VORLANE_TESTS_DIR "/sync/fixtures/") + fixture, archive));

        LogCapture log;
        QVERIFY(vorlane::SnapshotArchive::extract(archive, folder.path(), u"fuzz-password"_s));
        const QStringList lines = log.matching(u"extractZipArchive"_s);
        QVERIFY2(log.contains(reason), qPrintable(lines.join(u'\n')));
        QVERIFY(!QFile::exists(folder.filePath(refused)));
        QCOMPARE(readFile(folder.filePath(kept)), keptContent);
    }
};

VORLANE_TEST_MAIN(SnapshotArchiveTest)
#include "SnapshotArchiveTest.moc"
