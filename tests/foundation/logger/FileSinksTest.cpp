// FileSink path placeholders and RotatingFileSink rotation on a temporary folder.

#include "foundation/logger/DebugMessage.h"
#include "foundation/logger/FileSink.h"
#include "foundation/logger/RotatingFileSink.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using dwel::logger::DebugMessage;
using dwel::logger::FileSink;
using dwel::logger::RotatingFileSink;

namespace {

// File name suffix ("" for the live file, ".1" for the first backup, ...) -> content.
using Files = QMap<QString, QString>;

const QString logName = QStringLiteral("app.log");

Files files(std::initializer_list<std::pair<const char *, QString>> entries)
{
    Files result;
    for (const auto &[suffix, text] : entries)
        result.insert(QString::fromLatin1(suffix), text);
    return result;
}

void writeFiles(const QDir &dir, const Files &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(dir.filePath(logName + it.key()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(it.value().toUtf8()) == it.value().toUtf8().size());
    }
}

Files readFiles(const QDir &dir)
{
    Files files;
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly) || !name.startsWith(logName)) {
            files.insert(QStringLiteral("unexpected ") + name, QString());
            continue;
        }
        files.insert(name.mid(logName.size()), QString::fromUtf8(file.readAll()));
    }
    return files;
}

void writeLine(FileSink &sink, const QString &text)
{
    DebugMessage message;
    message.message = text;
    sink.process(message);
}

QString line(int n)
{
    return QStringLiteral("line-%1").arg(n); // 6 bytes, 7 with its "\n"
}

QStringList lineRange(int from, int to)
{
    QStringList result;
    for (int n = from; n <= to; ++n)
        result << line(n);
    return result;
}

QString content(const QStringList &texts)
{
    QString result;
    for (const QString &text : texts)
        result += text + QLatin1Char('\n');
    return result;
}

} // namespace

class FileSinksTest : public QObject
{
    Q_OBJECT

private slots:
    void rotation_data();
    void rotation();
    void timePlaceholder_data();
    void timePlaceholder();
    void appendsToExistingFile();
};

void FileSinksTest::rotation_data()
{
    QTest::addColumn<int>("maxFileSize");
    QTest::addColumn<int>("maxFiles");
    QTest::addColumn<Files>("before");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<Files>("after");

    const QString old = QStringLiteral("old-live\n"); // 9 bytes: one more line exceeds 10
    const QString b1 = QStringLiteral("backup-1\n");
    const QString b2 = QStringLiteral("backup-2\n");
    const QString b3 = QStringLiteral("backup-3\n");
    const QString big = QString(19, QLatin1Char('x')) + QLatin1Char('\n');
    const QString exact = QStringLiteral("123456789\n");
    const QString longLine = QStringLiteral("one line longer than the limit");

    QTest::newRow("count 4 keeps the live file and three backups")
        << 10 << 4 << Files() << lineRange(1, 6)
        << files({{"", content({line(6)})},
                  {".1", content({line(5)})},
                  {".2", content({line(4)})},
                  {".3", content({line(3)})}});
    QTest::newRow("count 4 drops the oldest of a full run")
        << 10 << 4 << files({{"", old}, {".1", b1}, {".2", b2}, {".3", b3}}) << lineRange(1, 1)
        << files({{"", content({line(1)})}, {".1", old}, {".2", b1}, {".3", b2}});
    QTest::newRow("count 2") << 10 << 2 << Files() << lineRange(1, 4)
                             << files({{"", content({line(4)})}, {".1", content({line(3)})}});
    QTest::newRow("count 1 never rotates") << 10 << 1 << files({{"", old}}) << lineRange(1, 4)
                                           << files({{"", old + content(lineRange(1, 4))}});
    QTest::newRow("count 0 keeps every backup") << 10 << 0 << Files() << lineRange(1, 6)
                                                << files({{"", content({line(6)})},
                                                          {".1", content({line(5)})},
                                                          {".2", content({line(4)})},
                                                          {".3", content({line(3)})},
                                                          {".4", content({line(2)})},
                                                          {".5", content({line(1)})}});
    QTest::newRow("size 0 never rotates") << 0 << 4 << files({{"", big}}) << lineRange(1, 3)
                                          << files({{"", big + content(lineRange(1, 3))}});
    QTest::newRow("two lines fill the limit exactly")
        << 14 << 4 << Files() << lineRange(1, 3)
        << files({{"", content({line(3)})}, {".1", content(lineRange(1, 2))}});
    // The line end is not counted: 8 bytes and a 6-byte line are exactly the limit, 9 pass it.
    QTest::newRow("a line at the limit but for its end stays")
        << 14 << 4 << files({{"", QStringLiteral("1234567\n")}}) << lineRange(1, 1)
        << files({{"", QStringLiteral("1234567\n") + content({line(1)})}});
    QTest::newRow("a line one byte past the limit rotates")
        << 14 << 4 << files({{"", QStringLiteral("12345678\n")}}) << lineRange(1, 1)
        << files({{"", content({line(1)})}, {".1", QStringLiteral("12345678\n")}});
    QTest::newRow("gap after N.1, count 3 deletes N.3")
        << 10 << 3 << files({{"", old}, {".1", b1}, {".3", b3}}) << lineRange(1, 1)
        << files({{"", content({line(1)})}, {".1", old}, {".2", b1}});
    QTest::newRow("gap after N.1, count 4 keeps N.3")
        << 10 << 4 << files({{"", old}, {".1", b1}, {".3", b3}}) << lineRange(1, 1)
        << files({{"", content({line(1)})}, {".1", old}, {".2", b1}, {".3", b3}});
    QTest::newRow("oversized file rotated at once")
        << 10 << 4 << files({{"", big}, {".1", b1}}) << QStringList()
        << files({{"", QString()}, {".1", big}, {".2", b1}});
    QTest::newRow("oversized file rotated once, then written")
        << 10 << 4 << files({{"", big}}) << lineRange(1, 1)
        << files({{"", content({line(1)})}, {".1", big}});
    QTest::newRow("file of exactly the limit not rotated at open")
        << 10 << 4 << files({{"", exact}}) << QStringList() << files({{"", exact}});
    QTest::newRow("file of exactly the limit rotated before the next line")
        << 10 << 4 << files({{"", exact}}) << lineRange(1, 1)
        << files({{"", content({line(1)})}, {".1", exact}});
    QTest::newRow("empty file takes a line longer than the limit")
        << 10 << 4 << files({{"", QString()}}) << QStringList {longLine}
        << files({{"", content({longLine})}});
    QTest::newRow("missing file takes a long line, the next line rotates")
        << 10 << 4 << Files() << QStringList {longLine, line(1)}
        << files({{"", content({line(1)})}, {".1", content({longLine})}});
}

void FileSinksTest::rotation()
{
    QFETCH(int, maxFileSize);
    QFETCH(int, maxFiles);
    QFETCH(Files, before);
    QFETCH(QStringList, writes);
    QFETCH(Files, after);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir dir(temp.path());
    writeFiles(dir, before);
    {
        RotatingFileSink sink(dir.filePath(logName), maxFileSize, maxFiles);
        sink.setFormatter(nullptr);
        for (const QString &text : std::as_const(writes))
            writeLine(sink, text);
    }
    QCOMPARE(readFiles(dir), after);
}

void FileSinksTest::timePlaceholder_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("date format") << QStringLiteral("log-%{time yyyyMMdd}.txt")
                                 << QStringLiteral("log-") << QStringLiteral("yyyyMMdd")
                                 << QStringLiteral(".txt");
    QTest::newRow("default format") << QStringLiteral("log-%{time}.txt") << QStringLiteral("log-")
                                    << QStringLiteral("yyyyMMdd_hhmmss") << QStringLiteral(".txt");
    QTest::newRow("several spaces")
        << QStringLiteral("%{time   yyyy}") << QString() << QStringLiteral("yyyy") << QString();
    QTest::newRow("only the last placeholder")
        << QStringLiteral("a-%{time yyyy}-b-%{time MM}.txt") << QStringLiteral("a-%{time yyyy}-b-")
        << QStringLiteral("MM") << QStringLiteral(".txt");
    QTest::newRow("no placeholder")
        << QStringLiteral("plain-%{other}.txt") << QStringLiteral("plain-%{other}.txt") << QString()
        << QString();
}

void FileSinksTest::timePlaceholder()
{
    QFETCH(QString, pattern);
    QFETCH(QString, prefix);
    QFETCH(QString, format);
    QFETCH(QString, suffix);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir dir(temp.path());
    const QDateTime start = QDateTime::currentDateTime();
    {
        FileSink sink(dir.filePath(pattern));
        writeLine(sink, QStringLiteral("hello"));
    }
    const QDateTime end = QDateTime::currentDateTime();

    const QStringList names = dir.entryList(QDir::Files);
    QCOMPARE(names.size(), 1);
    const QString name = names.first();
    QVERIFY2(name.startsWith(prefix) && name.endsWith(suffix), qPrintable(name));
    const QString stamp = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (format.isEmpty())
        QCOMPARE(stamp, QString());
    else
        QVERIFY2(stamp == start.toString(format) || stamp == end.toString(format),
                 qPrintable(stamp));
}

void FileSinksTest::appendsToExistingFile()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir dir(temp.path());
    writeFiles(dir, files({{"", QStringLiteral("kept\n")}}));
    {
        FileSink sink(dir.filePath(logName));
        sink.setFormatter(nullptr);
        writeLine(sink, QStringLiteral("Grüße ✓"));
        writeLine(sink, QStringLiteral("second"));
        QVERIFY(sink.flush());
        QCOMPARE(readFiles(dir), (files({{"", QStringLiteral("kept\nGrüße ✓\nsecond\n")}})));
    }
}

VORLANE_TEST_MAIN(FileSinksTest)
#include "FileSinksTest.moc"
