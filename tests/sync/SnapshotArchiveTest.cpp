// Unpacking snapshot archives that the fuzz target found trouble in (fixtures/): an entry that
// cannot be opened is skipped with a log line that says why, its file is not made, and the
// entries after it are still unpacked. Archives that expand far (made by expanding_zip.py from
// the zip format, read back by Python's zipfile) are refused at the bound, before writing or
// while writing, and leave nothing behind.
#include "sync/SnapshotArchive.h"

#include "support/LogCapture.h"
#include "support/PythonScript.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using vorlane::SnapshotArchive::Outcome;

namespace {

constexpr qint64 kMiB = 1024 * 1024;
// A margin past the free space of the test's file system.
constexpr qint64 kPastFreeSpace = -1;

// Every file and folder under folder but skipped, relative, sorted.
QStringList everythingIn(const QString &folder, const QString &skipped)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path != skipped)
            found.append(QDir(folder).relativeFilePath(path));
    }
    found.sort();
    return found;
}

} // namespace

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
        const vorlane::SnapshotArchive::Result result
            = vorlane::SnapshotArchive::extract(archive, folder.path(), u"fuzz-password"_s);
        QCOMPARE(int(result.outcome), int(Outcome::Unpacked));
        QCOMPARE(result.failedEntries, QStringList {refused});
        const QStringList lines = log.matching(u"extractZipArchive"_s);
        QVERIFY2(log.contains(reason), qPrintable(lines.join(u'\n')));
        QVERIFY(!QFile::exists(folder.filePath(refused)));
        QCOMPARE(readFile(folder.filePath(kept)), keptContent);
    }

    // The bound of an unpacking: the ceiling (small here, the real one in the last row, whose
    // 2 GiB entry is refused before a byte is written) and the file system's free space less the
    // margin.
    void bound_data()
    {
        QTest::addColumn<QStringList>("entries"); // expanding_zip.py's arguments
        QTest::addColumn<qint64>("ceiling");
        QTest::addColumn<qint64>("margin");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("left");

        const auto zeros = [](const QString &name, qint64 bytes, qint64 declared = 0) {
            return u"--zeros=%1=%2%3"_s.arg(name).arg(bytes).arg(
                declared > 0 ? u":"_s + QString::number(declared) : QString());
        };
        const qint64 ceiling = kMiB;
        QTest::newRow("within the bound")
            << QStringList {u"--entry=a/b/c=x"_s, zeros(u"db"_s, ceiling / 2)} << ceiling
            << qint64(0) << int(Outcome::Unpacked)
            << QStringList {u"a"_s, u"a/b"_s, u"a/b/c"_s, u"db"_s};
        QTest::newRow("an entry declares more than the ceiling")
            << QStringList {u"--entry=key=x"_s, zeros(u"db"_s, 2 * ceiling)} << ceiling << qint64(0)
            << int(Outcome::TooLarge) << QStringList();
        QTest::newRow("entries pass the ceiling together")
            << QStringList {zeros(u"one"_s, ceiling * 3 / 5), zeros(u"two"_s, ceiling * 3 / 5)}
            << ceiling << qint64(0) << int(Outcome::TooLarge) << QStringList();
        // Stopped while writing: the files and the nested folders written before it go too.
        QTest::newRow("an entry writes more than it declares")
            << QStringList {u"--entry=a/b/c=x"_s, zeros(u"db"_s, 4 * ceiling, 1024),
                            u"--entry=after=y"_s}
            << ceiling << qint64(0) << int(Outcome::TooLarge) << QStringList();
        QTest::newRow("past the free space less the margin")
            << QStringList {u"--entry=key=x"_s} << vorlane::SnapshotArchive::kMaxUnpackedSize
            << kPastFreeSpace << int(Outcome::TooLarge) << QStringList();
        QTest::newRow("a 2 GiB entry, the real bound")
            << QStringList {u"--entry=private=k"_s,
                            zeros(u"database_snapshot.sqlite3"_s,
                                  vorlane::SnapshotArchive::kMaxUnpackedSize + kMiB)}
            << vorlane::SnapshotArchive::kMaxUnpackedSize
            << vorlane::SnapshotArchive::kFreeSpaceMargin << int(Outcome::TooLarge)
            << QStringList();
    }
    void bound()
    {
        QFETCH(QStringList, entries);
        QFETCH(qint64, ceiling);
        QFETCH(qint64, margin);
        QFETCH(int, outcome);
        QFETCH(QStringList, left);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString archive = folder.filePath(u"snapshot.zip"_s);
        const PythonScript::Result made = PythonScript::run(
            QStringList {QStringLiteral(VORLANE_TESTS_DIR "/support/expanding_zip.py"), u"--out"_s,
                         archive}
            + entries);
        QVERIFY2(made.ok, qPrintable(made.error));

        vorlane::SnapshotArchive::Limits limits;
        limits.ceiling = ceiling;
        limits.freeSpaceMargin = margin == kPastFreeSpace
            ? QStorageInfo(folder.path()).bytesAvailable() + 1024 * kMiB
            : margin;
        LogCapture log;
        const vorlane::SnapshotArchive::Result result
            = vorlane::SnapshotArchive::extract(archive, folder.path(), QString(), limits);
        QCOMPARE(int(result.outcome), outcome);
        QVERIFY(result.failedEntries.isEmpty());
        QCOMPARE(everythingIn(folder.path(), archive), left);
        if (outcome == int(Outcome::TooLarge))
            QVERIFY(log.contains(u"archive refused"_s));
    }
};

VORLANE_TEST_MAIN(SnapshotArchiveTest)
#include "SnapshotArchiveTest.moc"
