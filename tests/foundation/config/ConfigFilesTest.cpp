// Configuration files under faults: bad files on disk, failed writes, and a
// writer that dies mid-write. Files are judged by python's json.

#include "BulkConfig.h"
#include "JsonOracle.h"

#include "support/LogCapture.h"

#include "foundation/config/IniConfig.h"
#include "foundation/config/JsonConfig.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

using namespace dwel::config;
using namespace Qt::StringLiterals;

namespace {

enum FileBackend { JsonFile, IniFile };

const QString jsonCategory = u"dwel.config.JsonConfig"_s;
const QString iniCategory = u"dwel.config.IniConfig"_s;
// Planted in every bad file: it must never reach the log.
const QByteArray secret = "hunter2";

std::unique_ptr<Config> openConfig(FileBackend backend, const QString &path)
{
    if (backend == JsonFile)
        return std::make_unique<JsonConfig>(path);
    return std::make_unique<IniConfig>(path);
}

// What lies at path: a file's bytes, or a directory's entries and their bytes.
QByteArray snapshot(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        QByteArray listing = "directory:";
        const QDir dir(path);
        for (const QString &name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            listing
                += name.toUtf8() + '=' + (file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
        }
        return listing;
    }
    QFile file(path);
    const QFileDevice::Permissions permissions = file.permissions();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "missing";
    file.setPermissions(permissions);
    return bytes;
}

} // namespace

class ConfigFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void badFileIsLeftAlone_data();
    void badFileIsLeftAlone();
    void goodFileIsRewritten_data();
    void goodFileIsRewritten();
    void failedWriteKeepsValues();
    void crashDuringWrite_data();
    void crashDuringWrite();
    void changeIsWrittenAfterItsTurn();
    void killAfterAChangeKeepsIt();
};

void ConfigFilesTest::badFileIsLeftAlone_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<QByteArray>("content"); // null: a directory stands at the path
    QTest::addColumn<bool>("unreadable"); // the file has no permissions at all
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("empty"); // nothing of the file can be read

    QTest::newRow("json: malformed")
        << int(JsonFile) << QByteArray(R"({"password": "hunter2", "a": )") << false
        << u"load: cannot parse"_s << true;
    QTest::newRow("json: trailing garbage")
        << int(JsonFile) << QByteArray(R"({"password": "hunter2"} hunter2)") << false
        << u"load: cannot parse"_s << true;
    QTest::newRow("json: empty file")
        << int(JsonFile) << QByteArray("") << false << u"load: cannot parse"_s << true;
    QTest::newRow("json: top level is an array") << int(JsonFile) << QByteArray(R"(["hunter2"])")
                                                 << false << u"holds no JSON object"_s << true;
    QTest::newRow("json: top level is a text")
        << int(JsonFile) << QByteArray(R"("hunter2")") << false << u"load: cannot parse"_s << true;
    QTest::newRow("json: directory at the path")
        << int(JsonFile) << QByteArray() << false << u"load: cannot open"_s << true;
    QTest::newRow("json: no read permission")
        << int(JsonFile) << QByteArray(R"({"password": "hunter2"})") << true
        << u"load: cannot open"_s << true;
    // QSettings reads what it can of a malformed INI file.
    QTest::newRow("ini: malformed") << int(IniFile) << QByteArray("[hunter2\npassword=hunter2\n")
                                    << false << u"IniConfig: cannot read"_s << false;
    QTest::newRow("ini: directory at the path")
        << int(IniFile) << QByteArray() << false << u"IniConfig: cannot read"_s << true;
    QTest::newRow("ini: no read permission")
        << int(IniFile) << QByteArray("[user]\npassword=hunter2\n") << true
        << u"IniConfig: cannot read"_s << true;
}

// A file that cannot be loaded is logged (never its content), reads as empty
// and stays as it is until a value is set; only then is it replaced, when it
// can be, and a JSON file is first copied aside.
void ConfigFilesTest::badFileIsLeftAlone()
{
    QFETCH(int, backend);
    QFETCH(QByteArray, content);
    QFETCH(bool, unreadable);
    QFETCH(QString, warning);
    QFETCH(bool, empty);
    if (unreadable && geteuid() == 0)
        QSKIP("root reads files without permissions");

    QTemporaryDir dir;
    const QString path = dir.filePath(backend == JsonFile ? u"bad.json"_s : u"bad.ini"_s);
    if (content.isNull()) {
        QVERIFY(QDir().mkdir(path));
        QVERIFY(writeFile(QDir(path).filePath(u"inside"_s), secret));
    } else {
        QVERIFY(writeFile(path, content));
        if (unreadable)
            QVERIFY(QFile::setPermissions(path, {}));
    }
    const QByteArray before = snapshot(path);
    const QString category = backend == JsonFile ? jsonCategory : iniCategory;
    const QVariant fallback = u"<default>"_s;

    {
        LogCapture log;
        const std::unique_ptr<Config> config = openConfig(FileBackend(backend), path);
        const QStringList warnings = log.messages(QtWarningMsg, category);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(warning), qPrintable(warnings.first()));
        QVERIFY2(warnings.first().contains(path), qPrintable(warnings.first()));
        QVERIFY2(!warnings.first().contains(QString::fromUtf8(secret)),
                 qPrintable(warnings.first()));
        if (empty) {
            QCOMPARE(config->value(u"password"_s, fallback), fallback);
            QCOMPARE(config->value(u"user.password"_s, fallback), fallback);
            if (backend == JsonFile)
                QCOMPARE(config->value(QString()), QVariant(QVariantMap()));
        }
        config->setValue(u"missing"_s, QVariant()); // no change
        config->sync();
    }
    QCOMPARE(snapshot(path), before);

    // Neither a directory nor a file without write permission is replaced.
    const bool replaceable = !content.isNull() && !unreadable;
    {
        LogCapture log;
        const std::unique_ptr<Config> config = openConfig(FileBackend(backend), path);
        config->setValue(u"fresh.key"_s, u"value"_s);
        config->sync();
        if (!replaceable) {
            const QStringList warnings = log.messages(QtWarningMsg, category);
            QCOMPARE(warnings.size(), 2); // the load and the write
            QVERIFY2(warnings.last().contains(u"sync: cannot"_s), qPrintable(warnings.last()));
        }
        QCOMPARE(config->value(u"fresh.key"_s), QVariant(u"value"_s));
    }
    if (!replaceable) {
        QCOMPARE(snapshot(path), before);
        return;
    }
    if (backend == JsonFile) {
        const JsonOracle::Result python = JsonOracle::dump(path);
        QVERIFY2(python.ok, qPrintable(python.error));
        QCOMPARE(python.output, uR"({"fresh":{"key":"value"}})"_s);
        // The file it replaced is kept beside it, byte for byte.
        const QStringList kept = QDir(dir.path()).entryList({u"bad.json.corrupt-*"_s}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(snapshot(dir.filePath(kept.first())), before);
    } else {
        const QSettings reread(path, QSettings::IniFormat);
        QCOMPARE(reread.value(u"fresh/key"_s), QVariant(u"value"_s));
    }
}

void ConfigFilesTest::goodFileIsRewritten_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("missing file is created") << QByteArray() << QByteArray("{\n}\n");
    QTest::newRow("compact file comes back indented")
        << QByteArray(R"({"a":{"b":[1,true]}})")
        << QByteArray("{\n    \"a\": {\n        \"b\": [\n            1,\n            true\n"
                      "        ]\n    }\n}\n");
}

// A missing or well-formed file is no error, and sync() writes the whole
// configuration even when nothing changed.
void ConfigFilesTest::goodFileIsRewritten()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, written);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"good.json"_s);
    if (!content.isNull())
        QVERIFY(writeFile(path, content));
    {
        LogCapture log;
        JsonConfig config(path);
        config.sync();
        QCOMPARE(log.messages(QtWarningMsg, jsonCategory), QStringList());
    }
    QCOMPARE(snapshot(path), written);
}

void ConfigFilesTest::failedWriteKeepsValues()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"later"_s);
    const QString path = QDir(folder).filePath(u"config.json"_s);
    JsonConfig config(path);
    config.setValue(u"a"_s, 1);
    {
        LogCapture log;
        config.sync();
        const QStringList warnings = log.messages(QtWarningMsg, jsonCategory);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(u"sync: cannot open"_s), qPrintable(warnings.first()));
        QVERIFY2(warnings.first().contains(path), qPrintable(warnings.first()));
    }
    QCOMPARE(config.value(u"a"_s), QVariant(1));

    QVERIFY(QDir().mkdir(folder));
    config.sync();
    const JsonOracle::Result python = JsonOracle::dump(path);
    QVERIFY2(python.ok, qPrintable(python.error));
    QCOMPARE(python.output, uR"({"a":1})"_s);
}

void ConfigFilesTest::crashDuringWrite_data()
{
    QTest::addColumn<QString>("mode");

    // The file size limit stops the writer at a fixed point inside the write.
    QTest::newRow("killed at the size limit") << u"killed-at-limit"_s;
    QTest::newRow("write fails at the size limit") << u"fails-at-limit"_s;
    // SIGKILL lands wherever the writer is, inside a write or between two.
    QTest::newRow("killed while rewriting") << u"loop"_s;
}

// Whatever becomes of the writer, the file on disk is a whole configuration:
// the old one, or (for the rewriting loop) a complete newer one.
void ConfigFilesTest::crashDuringWrite()
{
    QFETCH(QString, mode);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"bulk.json"_s);
    {
        JsonConfig old(path);
        BulkConfig::fill(old, u"old"_s);
    }
    const JsonOracle::Result original
        = JsonOracle::bulkTag(path, BulkConfig::Count, BulkConfig::EntrySize);
    QVERIFY2(original.ok, qPrintable(original.error));
    QCOMPARE(original.output, u"old"_s);

    QProcess writer;
    const QString limit = QString::number(1024 * 1024);
    writer.start(QStringLiteral(CONFIG_WRITER), {path, mode, limit});
    QVERIFY2(writer.waitForStarted(60000), qPrintable(writer.errorString()));
    if (mode == u"loop"_s) {
        // Let at least two rounds reach the disk, then kill the third.
        QByteArray printed;
        while (printed.count('\n') < 2) {
            QVERIFY2(writer.waitForReadyRead(120000), "the writer printed no round");
            printed += writer.readAllStandardOutput();
        }
        writer.kill();
    }
    QVERIFY(writer.waitForFinished(120000));
    const QByteArray output = writer.readAllStandardOutput();
    const QByteArray errors = writer.readAllStandardError();

    if (mode == u"fails-at-limit"_s) {
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(output.trimmed(), QByteArray("new")); // still held in memory
        QVERIFY2(errors.contains("sync: cannot write"), errors.constData());
    } else {
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    }

    const JsonOracle::Result survivor
        = JsonOracle::bulkTag(path, BulkConfig::Count, BulkConfig::EntrySize);
    QVERIFY2(survivor.ok, qPrintable(survivor.error));
    if (mode == u"loop"_s)
        QVERIFY2(survivor.output.startsWith(u"round"_s), qPrintable(survivor.output));
    else
        QCOMPARE(survivor.output, u"old"_s);
}

// No sync() and no destruction: the event loop's next turn writes what was set.
void ConfigFilesTest::changeIsWrittenAfterItsTurn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"turn.json"_s);
    JsonConfig config(path);
    config.setValue(u"a.b"_s, 1);
    config.setValue(u"c"_s, u"text"_s);
    QCoreApplication::processEvents();
    const JsonOracle::Result python = JsonOracle::dump(path);
    QVERIFY2(python.ok, qPrintable(python.error));
    QCOMPARE(python.output, uR"({"a":{"b":1},"c":"text"})"_s);
}

// SIGKILL, which runs no destructor, after the turn that made a change: the file holds it.
void ConfigFilesTest::killAfterAChangeKeepsIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"killed.json"_s);
    QVERIFY(writeFile(path, R"({"kept":true})"));
    QProcess writer;
    writer.start(QStringLiteral(CONFIG_WRITER), {path, u"change"_s, u"after the turn"_s});
    QVERIFY2(writer.waitForStarted(60000), qPrintable(writer.errorString()));
    QByteArray printed;
    while (!printed.contains("changed")) {
        QVERIFY2(writer.waitForReadyRead(60000), "the writer made no change");
        printed += writer.readAllStandardOutput();
    }
    writer.kill();
    QVERIFY(writer.waitForFinished(60000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    const JsonOracle::Result python = JsonOracle::dump(path);
    QVERIFY2(python.ok, qPrintable(python.error));
    QCOMPARE(python.output, uR"({"kept":true,"turn":{"value":"after the turn"}})"_s);
}

VORLANE_TEST_MAIN(ConfigFilesTest)
#include "ConfigFilesTest.moc"
