// The log archive for support, read back with Python's zipfile as the independent reader: the
// logger's files are in it whole, and nothing else of the data root (configuration, keys,
// other files of the log folder, links) is.
#include "messenger/messages/LogArchive.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using vorlane::LogArchive::write;

namespace {

void writeDataFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// {name: content} of the archive, as Python's zipfile reads it; empty on failure.
QJsonObject readArchive(const QString &path)
{
    QProcess python;
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s,
                  u"import json, sys, zipfile\n"
                  "z = zipfile.ZipFile(sys.argv[1])\n"
                  "assert z.testzip() is None\n"
                  "print(json.dumps({n: z.read(n).decode() for n in z.namelist()}))\n"_s,
                  path});
    if (!python.waitForFinished() || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

class LogArchiveTest : public QObject
{
    Q_OBJECT

private slots:
    void packsOnlyLogFiles()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(u"logs"_s));
        const QString logs = root.filePath(u"logs"_s);
        writeDataFile(logs + u"/vorlane.log"_s, "line one\nline two\n");
        writeDataFile(logs + u"/vorlane.log.1"_s, "older\n");
        writeDataFile(logs + u"/appsettings.json"_s, "{\"token\": \"push-token-secret\"}");
        writeDataFile(logs + u"/core.dump"_s, "secret");
        writeDataFile(root.filePath(u"user.key"_s), "private key");
        QVERIFY(QFile::link(root.filePath(u"user.key"_s), logs + u"/key.log"_s));

        const QString archive = root.filePath(u"log.zip"_s);
        writeDataFile(archive, "an older archive");
        QCOMPARE(write(logs, archive), archive);
        const QJsonObject read = readArchive(archive);
        QCOMPARE(read.keys(), (QStringList {u"vorlane.log"_s, u"vorlane.log.1"_s}));
        QCOMPARE(read.value(u"vorlane.log"_s).toString(), u"line one\nline two\n"_s);
        QCOMPARE(QFile::permissions(archive) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    // No log file: nothing to send, and an older archive is not passed off as new; a target
    // that cannot be written gives an empty path too.
    void nothingToPackOrUnwritable()
    {
        QTemporaryDir root;
        const QString archive = root.filePath(u"log.zip"_s);
        QCOMPARE(write(root.filePath(u"no-logs"_s), archive), QString());
        QVERIFY(QDir(root.path()).mkpath(u"logs"_s));
        writeDataFile(root.filePath(u"logs/vorlane.log"_s), "line\n");
        QCOMPARE(write(root.filePath(u"logs"_s), root.filePath(u"missing/dir/log.zip"_s)),
                 QString());
        QCOMPARE(write(root.filePath(u"logs"_s), archive), archive);
    }

    void logFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isLog");
        QTest::newRow("current") << u"vorlane.log"_s << true;
        QTest::newRow("rotated") << u"vorlane.log.12"_s << true;
        QTest::newRow("configuration") << u"appsettings.json"_s << false;
        QTest::newRow("log in the middle") << u"vorlane.log.json"_s << false;
        QTest::newRow("only the suffix") << u".log"_s << false;
    }

    void logFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, isLog);
        QCOMPARE(vorlane::LogArchive::isLogFileName(name), isLog);
    }
};

VORLANE_TEST_MAIN(LogArchiveTest)
#include "LogArchiveTest.moc"
