// Names and paths built from names peers chose: a name of any length is stored within what a file
// system's name holds; whatever a peer sends, a saved file stays one entry of the folder it is
// written to; the numbered names of a clash; the ETag forms a download
// checks against.
#include "attachments/DownloadingTask.h"
#include "attachments/SafeFileNames.h"
#include "messenger/parsing/AttacmentParser.h"
#include "proto/attachment.qpb.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vorlane;

class FileNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void hostileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("separators") << QStringLiteral("../../etc/passwd");
        QTest::newRow("backslashes") << QStringLiteral("..\\..\\x");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("empty") << QString();
        QTest::newRow("absolute") << QStringLiteral("/tmp/owned");
        QTest::newRow("control characters") << QStringLiteral("a\nb\tc\x01d");
        QTest::newRow("very long") << QString(5000, QLatin1Char('n')) + QStringLiteral(".pdf");
        QTest::newRow("long multi-byte") << QString(400, QChar(0x00e9)) + QStringLiteral(".txt");
        QTest::newRow("reserved") << QStringLiteral("a:b*c?d\"e<f>g|h");
    }

    // The saved name is one component that stays inside the folder and can be created.
    void hostileNames()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString safe = SafeFileNames::safeName(name);
        QVERIFY(!safe.isEmpty());
        QVERIFY(!safe.contains(QLatin1Char('/')) && !safe.contains(QLatin1Char('\\')));
        QVERIFY(safe != QLatin1String(".") && safe != QLatin1String(".."));
        QVERIFY(safe.toUtf8().size() <= 200);
        for (const QChar c : safe)
            QVERIFY(c.unicode() >= 0x20);
        const QString path = SafeFileNames::freeName(dir.path(), safe);
        QVERIFY(SafeFileNames::isInside(dir.path(), path));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
    }

    // Each character that steers the text's direction goes from a saved name: with U+202E,
    // "cod\u202Efdp.exe" would show as "codexe.pdf".
    void savedNameLosesDirectionControls_data()
    {
        QTest::addColumn<int>("control");
        for (const int control : {0x061c, 0x200e, 0x200f, 0x202a, 0x202b, 0x202c, 0x202d, 0x202e,
                                  0x2066, 0x2067, 0x2068, 0x2069})
            QTest::addRow("U+%04X", control) << control;
    }
    void savedNameLosesDirectionControls()
    {
        QFETCH(int, control);
        const QString name
            = QStringLiteral("cod") + QChar(char16_t(control)) + QStringLiteral("fdp.exe");
        QCOMPARE(SafeFileNames::safeName(name), QStringLiteral("codfdp.exe"));
    }

    void keepsOrdinaryNames()
    {
        QCOMPARE(SafeFileNames::safeName(QStringLiteral("report.final.pdf")),
                 QStringLiteral("report.final.pdf"));
        const QString longName = QString(300, QLatin1Char('n')) + QStringLiteral(".pdf");
        QVERIFY(SafeFileNames::safeName(longName).endsWith(QLatin1String(".pdf")));
    }

    // A peer's name of any length is stored within the 255 bytes a file system's name holds,
    // and saved within 200, cut on a whole character before its suffix (the cleaning is
    // linear: it once took seconds for such a name).
    void longReceivedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("saved");
        const QString n = QStringLiteral("n");
        const QString pdf = QStringLiteral(".pdf");
        QTest::newRow("300,005 characters")
            << n.repeated(300001) + pdf << n.repeated(251) + pdf << n.repeated(196) + pdf;
        QTest::newRow("no suffix") << n.repeated(300005) << n.repeated(255) << n.repeated(200);
        QTest::newRow("just fits")
            << n.repeated(251) + pdf << n.repeated(251) + pdf << n.repeated(196) + pdf;
        const QString e = QString(QChar(0x00e9));
        QTest::newRow("two-byte letters")
            << e.repeated(300001) + QStringLiteral(".txt")
            << e.repeated(125) + QStringLiteral(".txt") << e.repeated(98) + QStringLiteral(".txt");
        // The emoji would end at byte 254 of the 251 left before the suffix: it goes whole.
        const QString a = QStringLiteral("a");
        QTest::newRow("emoji at the bound")
            << a.repeated(250) + QStringLiteral("\U0001F600") + n.repeated(300000) + pdf
            << a.repeated(250) + pdf << a.repeated(196) + pdf;
        QTest::newRow("long suffix")
            << QStringLiteral("report.") + QString(300000, QLatin1Char('x'))
            << QStringLiteral("report.") + QString(31, QLatin1Char('x'))
            << QStringLiteral("report.") + QString(31, QLatin1Char('x'));
    }

    void longReceivedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, saved);
        const QVariantMap entry {{QStringLiteral("filename"), name},
                                 {QStringLiteral("filesize"), 5}};
        const auto record
            = AttacmentParser::makeAttachment(entry, QStringLiteral("document"), 1, 2, 3, {});
        QCOMPARE(record->fileName(), stored);
        QCOMPARE(record->document().fileName(), stored);
        QVERIFY(stored.toUtf8().size() <= 255);
        QCOMPARE(SafeFileNames::safeName(record->fileName()), saved);
        // A record stored before names were bounded is saved alike.
        QCOMPARE(SafeFileNames::safeName(name), saved);
    }

    void numberedNames()
    {
        QTemporaryDir dir;
        const auto touch = [&](const QString &name) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        };
        QCOMPARE(SafeFileNames::freeName(dir.path(), QStringLiteral("report.final.pdf")),
                 dir.filePath(QStringLiteral("report.final.pdf")));
        touch(QStringLiteral("report.final.pdf"));
        QCOMPARE(SafeFileNames::freeName(dir.path(), QStringLiteral("report.final.pdf")),
                 dir.filePath(QStringLiteral("report (1).final.pdf")));
        touch(QStringLiteral("report (1).final.pdf"));
        QCOMPARE(SafeFileNames::freeName(dir.path(), QStringLiteral("report.final.pdf")),
                 dir.filePath(QStringLiteral("report (2).final.pdf")));
        // A name without a suffix ends in the dot of the pattern.
        touch(QStringLiteral("plain"));
        QCOMPARE(SafeFileNames::freeName(dir.path(), QStringLiteral("plain")),
                 dir.filePath(QStringLiteral("plain (1).")));
    }

    void inside_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("child") << QStringLiteral("a") << true;
        QTest::newRow("nested") << QStringLiteral("files/x/y") << true;
        QTest::newRow("folder itself") << QStringLiteral(".") << false;
        QTest::newRow("parent") << QStringLiteral("..") << false;
        QTest::newRow("escape") << QStringLiteral("files/../../x") << false;
        QTest::newRow("sibling prefix") << QStringLiteral("../account2/x") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("absolute elsewhere") << QStringLiteral("/etc/passwd") << false;
    }

    void inside()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QTemporaryDir dir;
        QCOMPARE(SafeFileNames::isInside(dir.path(), path), inside);
    }

    void etags_data()
    {
        QTest::addColumn<QByteArray>("etag");
        QTest::addColumn<QString>("md5");
        const QString digits = QStringLiteral("0123456789abcdef0123456789abcdef");
        QTest::newRow("quoted lower case") << QByteArray("\"" + digits.toLatin1() + "\"") << digits;
        // Kept as sent: it then never equals the computed lower-case digest.
        QTest::newRow("quoted upper case")
            << QByteArray("\"" + digits.toUpper().toLatin1() + "\"") << digits.toUpper();
        QTest::newRow("weak tag") << QByteArray("W/\"" + digits.toLatin1() + "\"") << QString();
        QTest::newRow("unquoted") << digits.toLatin1() << QString();
        QTest::newRow("too short") << QByteArray("\"0123\"") << QString();
        QTest::newRow("too long") << QByteArray("\"" + digits.toLatin1() + "00\"") << QString();
        QTest::newRow("not hexadecimal")
            << QByteArray("\"0123456789abcdef0123456789abcdeg\"") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void etags()
    {
        QFETCH(QByteArray, etag);
        QFETCH(QString, md5);
        QCOMPARE(DownloadingTask::md5OfEtag(etag), md5);
    }
};

VORLANE_TEST_MAIN(FileNamesTest)
#include "FileNamesTest.moc"
