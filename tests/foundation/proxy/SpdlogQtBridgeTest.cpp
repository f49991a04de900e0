// spdlog's default logger hands its lines to Qt logging.

#include "support/LogCapture.h"

#include "foundation/proxy/SpdlogQtBridge.h"
#include "support/TestMain.h"

#include <QTest>

#include <thread>
#include <vector>

#include <spdlog/spdlog.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(spdlog::level::level_enum)

class SpdlogQtBridgeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void levelsMapToQtTypes_data();
    void levelsMapToQtTypes();
    void linesFromManyThreadsAllArrive();
};

void SpdlogQtBridgeTest::initTestCase()
{
    client_proxy::installSpdlogQtBridge();
    QCOMPARE(spdlog::default_logger()->name(), std::string("qt-bridge"));
    QCOMPARE(spdlog::default_logger()->level(), spdlog::level::trace);
}

void SpdlogQtBridgeTest::levelsMapToQtTypes_data()
{
    QTest::addColumn<spdlog::level::level_enum>("level");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");

    QTest::newRow("trace") << spdlog::level::trace << u"tracing"_s << int(QtDebugMsg);
    QTest::newRow("debug") << spdlog::level::debug << u"debugging"_s << int(QtDebugMsg);
    QTest::newRow("info") << spdlog::level::info << u"[DEBUG] informing"_s << int(QtInfoMsg);
    QTest::newRow("warn") << spdlog::level::warn << u"warning"_s << int(QtWarningMsg);
    QTest::newRow("error") << spdlog::level::err << u"[ERROR] failing"_s << int(QtCriticalMsg);
    QTest::newRow("critical") << spdlog::level::critical << u"dying"_s << int(QtCriticalMsg);
    QTest::newRow("UTF-8 text") << spdlog::level::info << u"Grüße {} ✓"_s << int(QtInfoMsg);
}

void SpdlogQtBridgeTest::levelsMapToQtTypes()
{
    QFETCH(spdlog::level::level_enum, level);
    QFETCH(QString, text);
    QFETCH(int, type);

    LogCapture log;
    spdlog::log(level, "{} {}", text.toStdString(), 42);
    const QList<LogCapture::Entry> entries = log.entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(int(entries[0].type), type);
    QCOMPARE(entries[0].category, u"default"_s);
    QCOMPARE(entries[0].message, u"[spdlog] "_s + text + u" 42"_s);
}

void SpdlogQtBridgeTest::linesFromManyThreadsAllArrive()
{
    constexpr int threads = 4;
    constexpr int lines = 200;
    LogCapture log;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < lines; ++i)
                spdlog::info("thread {} line {}", t, i);
        });
    }
    for (std::thread &writer : writers)
        writer.join();

    const QList<LogCapture::Entry> entries = log.entries();
    QCOMPARE(entries.size(), threads * lines);
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < lines; ++i)
            QVERIFY(log.contains(u"[spdlog] thread %1 line %2"_s.arg(t).arg(i)));
    }
}

VORLANE_TEST_MAIN(SpdlogQtBridgeTest)
#include "SpdlogQtBridgeTest.moc"
