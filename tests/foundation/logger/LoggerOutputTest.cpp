// The logger's lines as a child process really writes them to its standard
// streams and files.

#include "support/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

struct ScriptRecord
{
    int thread; // 0: the main thread; others in order of first use
    QtMsgType type;
    const char *category; // "<null>": no category at all
    const char *message;
    const char *expected; // the line after its time stamp and one space
};

// Thread numbers follow the order in which threads first log; the thread part
// appears from the first line after a second thread has logged.
const ScriptRecord script[] = {
    {0, QtDebugMsg, "default", "one thread so far", "  one thread so far"},
    {0, QtWarningMsg, "dwel.persistor.bind", "bound %1 to %2",
     "W [dwel.persistor.bind] bound %1 to %2"},
    {0, QtCriticalMsg, "", "empty category", "E [] empty category"},
    {0, QtInfoMsg, "<null>", "missing category", "I [] missing category"},
    {0, QtInfoMsg, "dwel.network", "markers %1%2%3%4%5%6%L1 %% stay",
     "I [dwel.network] markers %1%2%3%4%5%6%L1 %% stay"},
    {0, QtDebugMsg, "default", "UTF-8 Grüße ✓", "  UTF-8 Grüße ✓"},
    {0, QtInfoMsg, "odd%5%1", "category markers", "I [odd%5%1] category markers"},
    {1, QtWarningMsg, "dwel.persistor.bind", "second thread",
     "W #1 [dwel.persistor.bind] second thread"},
    {0, QtDebugMsg, "default", "first thread again", "     first thread again"},
    {0, QtInfoMsg, "dwel.network", "first with category",
     "I    [dwel.network] first with category"},
    {2, QtDebugMsg, "default", "thread 2", "  #2 thread 2"},
    {3, QtDebugMsg, "default", "thread 3", "  #3 thread 3"},
    {4, QtDebugMsg, "default", "thread 4", "  #4 thread 4"},
    {5, QtWarningMsg, "default", "thread 5", "W #5 thread 5"},
    {6, QtDebugMsg, "default", "thread 6", "  #6 thread 6"},
    {7, QtDebugMsg, "default", "thread 7", "  #7 thread 7"},
    {8, QtDebugMsg, "default", "thread 8", "  #8 thread 8"},
    {9, QtDebugMsg, "default", "thread 9", "  #9 thread 9"},
    {10, QtCriticalMsg, "dwel.persistor", "thread 10", "E #10 [dwel.persistor] thread 10"},
    {1, QtInfoMsg, "default", "second thread again", "I #1 second thread again"},
    {0, QtWarningMsg, "", "first thread last", "W    [] first thread last"},
};
constexpr int scriptSize = int(std::size(script));

QByteArray scriptText(int count = scriptSize)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const ScriptRecord &record = script[i];
        text += QByteArray::number(record.thread) + '\t' + QByteArray::number(int(record.type))
            + '\t' + record.category + '\t' + record.message + '\n';
    }
    return text;
}

struct HelperRun
{
    QStringList out;
    QStringList err;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QDateTime started;
    QDateTime finished;
};

QStringList lines(const QByteArray &output)
{
    QStringList result = QString::fromUtf8(output).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

HelperRun runHelper(const QStringList &arguments, const QByteArray &input = QByteArray(),
                    const QString &workingDirectory = QString())
{
    HelperRun run;
    QProcess process;
    process.setWorkingDirectory(workingDirectory.isEmpty() ? QDir::tempPath() : workingDirectory);
    run.started = QDateTime::currentDateTime();
    process.start(QStringLiteral(LOGGER_HELPER), arguments);
    if (!process.waitForStarted(60000))
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.finished = QDateTime::currentDateTime();
    run.out = lines(process.readAllStandardOutput());
    run.err = lines(process.readAllStandardError());
    run.exitStatus = process.exitStatus();
    run.exitCode = process.exitCode();
    return run;
}

// Splits a log line into its time stamp and the rest; the stamp must lie within
// the run of the process that wrote it.
bool splitLine(const QString &line, const HelperRun &run, QString *rest)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{2}\\.\\d{2}\\.\\d{4} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}) (.*)$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return false;
    const QDateTime time
        = QDateTime::fromString(match.captured(1), QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
    if (!time.isValid() || time < run.started.addSecs(-1) || time > run.finished.addSecs(1))
        return false;
    *rest = match.captured(2);
    return true;
}

} // namespace

class LoggerOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scriptedLines_data();
    void scriptedLines();
    void timeStampsAscend();
    void sinkFlags_data();
    void sinkFlags();
    void unopenableFileReportedOnce_data();
    void unopenableFileReportedOnce();
    void fatalMessageReachesFile();
    void shutdownGivesHandlerBack_data();
    void shutdownGivesHandlerBack();
    void filterRules_data();
    void filterRules();
    void teardownWhileThreadsLog_data();
    void teardownWhileThreadsLog();

private:
    QTemporaryDir m_dir;
    HelperRun m_direct;
    HelperRun m_threaded;
};

void LoggerOutputTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_direct = runHelper({QStringLiteral("lines"), QStringLiteral("StdOut,StdErr,ExtraStdErr"),
                          QString(), QStringLiteral("0")},
                         scriptText());
    QCOMPARE(m_direct.exitStatus, QProcess::NormalExit);
    QCOMPARE(m_direct.exitCode, 0);
    m_threaded = runHelper(
        {QStringLiteral("lines"), QStringLiteral("StdOut"), QString(), QStringLiteral("1")},
        scriptText());
    QCOMPARE(m_threaded.exitStatus, QProcess::NormalExit);
    QCOMPARE(m_threaded.exitCode, 0);
    QCOMPARE(m_threaded.err, QStringList());
}

void LoggerOutputTest::scriptedLines_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    for (const bool threaded : {false, true}) {
        for (int i = 0; i < scriptSize; ++i) {
            const QByteArray name = (threaded ? "threaded: " : "direct: ") + QByteArray::number(i)
                + ' ' + script[i].message;
            QTest::newRow(name.constData())
                << threaded << i << QString::fromUtf8(script[i].expected);
        }
    }
}

void LoggerOutputTest::scriptedLines()
{
    QFETCH(bool, threaded);
    QFETCH(int, index);
    QFETCH(QString, expected);

    const HelperRun &run = threaded ? m_threaded : m_direct;
    QCOMPARE(run.out.size(), scriptSize);
    QString rest;
    QVERIFY2(splitLine(run.out.at(index), run, &rest), qPrintable(run.out.at(index)));
    QCOMPARE(rest, expected);
    if (!threaded) {
        // StdErr and ExtraStdErr: the same line twice on standard error.
        QCOMPARE(run.err.size(), 2 * scriptSize);
        QCOMPARE(run.err.at(2 * index), run.out.at(index));
        QCOMPARE(run.err.at(2 * index + 1), run.out.at(index));
    }
}

void LoggerOutputTest::timeStampsAscend()
{
    QString previous;
    for (const QString &line : std::as_const(m_direct.out)) {
        // "dd.MM.yyyy hh:mm:ss.zzz" does not sort as text; compare as times.
        const QString stamp = line.left(23);
        if (!previous.isEmpty()) {
            const QString format = QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz");
            QVERIFY(QDateTime::fromString(previous, format)
                    <= QDateTime::fromString(stamp, format));
        }
        previous = stamp;
    }
}

void LoggerOutputTest::sinkFlags_data()
{
    QTest::addColumn<QString>("sinks");
    QTest::addColumn<bool>("withPath");
    QTest::addColumn<int>("outCopies");
    QTest::addColumn<int>("errCopies");

    QTest::newRow("no flag drops everything") << QStringLiteral("none") << true << 0 << 0;
    QTest::newRow("StdOut") << QStringLiteral("StdOut") << false << 1 << 0;
    QTest::newRow("StdErr") << QStringLiteral("StdErr") << false << 0 << 1;
    QTest::newRow("ExtraStdErr alone") << QStringLiteral("ExtraStdErr") << false << 0 << 1;
    QTest::newRow("StdErr and ExtraStdErr")
        << QStringLiteral("StdErr,ExtraStdErr") << false << 0 << 2;
    QTest::newRow("File without path") << QStringLiteral("File,RotatingFile") << false << 0 << 0;
    QTest::newRow("unused flag bits") << QStringLiteral("0x2c") << true << 0 << 0;
}

void LoggerOutputTest::sinkFlags()
{
    QFETCH(QString, sinks);
    QFETCH(bool, withPath);
    QFETCH(int, outCopies);
    QFETCH(int, errCopies);

    // With a path and no file flag, no file appears either.
    const QString path = m_dir.filePath(
        QStringLiteral("flags-%1.log").arg(QString::fromLatin1(QTest::currentDataTag())));
    const int count = 3;
    const HelperRun run = runHelper(
        {QStringLiteral("lines"), sinks, withPath ? path : QString(), QStringLiteral("0")},
        scriptText(count));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.size(), outCopies * count);
    QCOMPARE(run.err.size(), errCopies * count);
    for (int i = 0; i < count; ++i) {
        const QString expected = QString::fromUtf8(script[i].expected);
        QString rest;
        for (int copy = 0; copy < outCopies; ++copy) {
            QVERIFY(splitLine(run.out.at(i * outCopies + copy), run, &rest));
            QCOMPARE(rest, expected);
        }
        for (int copy = 0; copy < errCopies; ++copy) {
            QVERIFY(splitLine(run.err.at(i * errCopies + copy), run, &rest));
            QCOMPARE(rest, expected);
        }
    }
    QVERIFY(!QFile::exists(path));
}

void LoggerOutputTest::unopenableFileReportedOnce_data()
{
    QTest::addColumn<QString>("sinks");
    QTest::addColumn<bool>("threaded");

    QTest::newRow("file, direct") << QStringLiteral("StdErr,File") << false;
    QTest::newRow("file, threaded") << QStringLiteral("StdErr,File") << true;
    QTest::newRow("rotating file, direct") << QStringLiteral("StdErr,RotatingFile") << false;
    QTest::newRow("rotating file, threaded") << QStringLiteral("StdErr,RotatingFile") << true;
}

void LoggerOutputTest::unopenableFileReportedOnce()
{
    QFETCH(QString, sinks);
    QFETCH(bool, threaded);

    // The placeholder is reported as given, unexpanded.
    const QString path = m_dir.filePath(QStringLiteral("missing/log-%{time}.log"));
    const int count = 4;
    const HelperRun run = runHelper({QStringLiteral("lines"), sinks, path,
                                     threaded ? QStringLiteral("1") : QStringLiteral("0")},
                                    scriptText(count));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringList());
    // The report, then the logged lines from the standard-error sink, and nothing
    // else: writes to the closed file raise no warnings, which in threaded mode
    // would come back into the logger and fail again.
    QCOMPARE(run.err.size(), 1 + count);
    const QString prefix = QStringLiteral("Logger::FileHandler: Can't open log file: ") + path
        + QStringLiteral(" error: ");
    QVERIFY2(run.err.first().startsWith(prefix), qPrintable(run.err.first()));
    QVERIFY(run.err.first().size() > prefix.size());
    for (int i = 0; i < count; ++i) {
        QString rest;
        QVERIFY(splitLine(run.err.at(1 + i), run, &rest));
        QCOMPARE(rest, QString::fromUtf8(script[i].expected));
    }
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));
}

void LoggerOutputTest::fatalMessageReachesFile()
{
    // Qt aborts right after a fatal message; the buffered file must hold it.
    const QString path = m_dir.filePath(QStringLiteral("fatal.log"));
    const HelperRun run
        = runHelper({QStringLiteral("fatal"), QStringLiteral("RotatingFile,StdErr"), path},
                    QByteArray(), m_dir.path());
    QCOMPARE(run.exitStatus, QProcess::CrashExit);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList fileLines = lines(file.readAll());
    QCOMPARE(fileLines.size(), 2);
    QString rest;
    QVERIFY(splitLine(fileLines.at(0), run, &rest));
    QCOMPARE(rest, QStringLiteral("W before the end"));
    QVERIFY(splitLine(fileLines.at(1), run, &rest));
    QCOMPARE(rest, QStringLiteral("F the end"));
    QVERIFY(run.err.size() >= 2);
    QCOMPARE(run.err.mid(0, 2), fileLines);
}

void LoggerOutputTest::shutdownGivesHandlerBack_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("expected");

    // Logger lines are given without their time stamp; "A:" and "B:" lines come
    // from the handlers installed before and after the logger.
    QTest::newRow("previous handler restored")
        << QStringLiteral("restore")
        << QStringList {QStringLiteral("I one"), QStringLiteral("I two"),
                        QStringLiteral("A:three")};
    QTest::newRow("foreign handler left installed")
        << QStringLiteral("foreign")
        << QStringList {QStringLiteral("I one"), QStringLiteral("B:two"),
                        QStringLiteral("B:three")};
}

void LoggerOutputTest::shutdownGivesHandlerBack()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, expected);

    const HelperRun run = runHelper({mode});
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QString line = run.out.at(i);
        QString rest;
        if (splitLine(line, run, &rest))
            line = rest;
        QCOMPARE(line, expected.at(i));
    }
}

void LoggerOutputTest::filterRules_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("expected");

    const QStringList all {
        QStringLiteral("  [dwel.a] debug"),   QStringLiteral("I [dwel.a] info"),
        QStringLiteral("W [dwel.a] warning"), QStringLiteral("  [dwel.b] debug"),
        QStringLiteral("I [dwel.b] info"),    QStringLiteral("W [dwel.b] warning")};
    QTest::newRow("no rules") << QString() << all;
    QTest::newRow("semicolons separate rules")
        << QStringLiteral("dwel.a.debug=false;dwel.b.info=false;dwel.b.debug=false")
        << QStringList {all.at(1), all.at(2), all.at(5)};
    QTest::newRow("newlines separate rules") << QStringLiteral("dwel.a.debug=false\ndwel.b=false\n")
                                             << QStringList {all.at(1), all.at(2)};
}

void LoggerOutputTest::filterRules()
{
    QFETCH(QString, rules);
    QFETCH(QStringList, expected);

    const HelperRun run = runHelper({QStringLiteral("filters"), rules});
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QStringList tails;
    for (const QString &line : run.out) {
        QString rest;
        QVERIFY2(splitLine(line, run, &rest), qPrintable(line));
        tails << rest;
    }
    QCOMPARE(tails, expected);
}

void LoggerOutputTest::teardownWhileThreadsLog_data()
{
    QTest::addColumn<bool>("threaded");

    QTest::newRow("direct") << false;
    QTest::newRow("threaded") << true;
}

void LoggerOutputTest::teardownWhileThreadsLog()
{
    QFETCH(bool, threaded);

    // Whether a handler call is in flight as the logger goes is a matter of timing: several runs.
    constexpr int runs = 10;
    // LoggerHelper's pool, and what each worker had logged before the main thread's last line.
    constexpr int linesBeforeExit = 50;
    constexpr int workers = 6;
    static const QRegularExpression message(QStringLiteral("^I +(?:#\\d+ )?(.*)$"));
    static const QRegularExpression workerLine(QStringLiteral("^worker (\\d+) line (\\d+)$"));
    for (int i = 0; i < runs; ++i) {
        const QString path = m_dir.filePath(QStringLiteral("teardown-%1-%2.log")
                                                .arg(QLatin1String(QTest::currentDataTag()))
                                                .arg(i));
        const HelperRun run = runHelper({QStringLiteral("teardown"), QStringLiteral("File"), path,
                                         threaded ? QStringLiteral("1") : QStringLiteral("0")});
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QStringList());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every line is whole, the main thread's is there, and each worker's lines run from 0
        // without a gap: lines after the logger went may be dropped, none before it.
        std::map<int, int> nextLine;
        int lastLines = 0;
        for (const QString &line : lines(file.readAll())) {
            QString rest;
            QVERIFY2(splitLine(line, run, &rest), qPrintable(line));
            const QString text = message.match(rest).captured(1);
            if (text == QLatin1String("last line before exit")) {
                ++lastLines;
                continue;
            }
            const QRegularExpressionMatch worker = workerLine.match(text);
            QVERIFY2(worker.hasMatch(), qPrintable(line));
            int &next = nextLine[worker.captured(1).toInt()];
            QCOMPARE(worker.captured(2).toInt(), next);
            ++next;
        }
        QCOMPARE(lastLines, 1);
        QCOMPARE(int(nextLine.size()), workers);
        for (const auto &[worker, count] : nextLine)
            QVERIFY2(count >= linesBeforeExit, qPrintable(QString::number(worker)));
        QFile::remove(path);
    }
}

VORLANE_TEST_MAIN(LoggerOutputTest)
#include "LoggerOutputTest.moc"
