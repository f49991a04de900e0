#include "SqliteOracle.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// A writer process killed with SIGKILL at random points leaves a sound database that holds
// exactly the batches it committed, each one whole.
class CrashSafetyTest : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLosesOnlyTheOpenBatch();

private:
    // Batch number to row count, read by Python's sqlite3 after the writer died.
    QMap<int, int> batches(const QString &path);
};

namespace {

constexpr int kills = 8;
constexpr int batchSize = 300;

QList<int> batchNumbers(int count)
{
    QList<int> numbers;
    for (int i = 0; i < count; ++i)
        numbers.append(i);
    return numbers;
}

} // namespace

QMap<int, int> CrashSafetyTest::batches(const QString &path)
{
    QMap<int, int> counts;
    // A writer killed early may not have made its table yet.
    const QJsonObject tables = SqliteOracle::query(
        path, QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'messages';"));
    if (tables[u"rows"].toArray().isEmpty())
        return counts;
    const QJsonObject answer = SqliteOracle::query(
        path, QStringLiteral("SELECT time, COUNT(*) FROM messages GROUP BY time ORDER BY time;"));
    for (const QJsonValue &row : answer[u"rows"].toArray())
        counts.insert(row[0].toInt(), row[1].toInt());
    return counts;
}

void CrashSafetyTest::killedWriterLosesOnlyTheOpenBatch()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("crash.sqlite"));
    QRandomGenerator random(20240611);
    int next = 0;

    for (int round = 0; round < kills; ++round) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QStringLiteral(VORLANE_CRASH_WRITER),
                     {path, QString::number(next), QString::number(batchSize)});
        QVERIFY2(writer.waitForStarted(30000), qPrintable(writer.errorString()));

        // Let a few batches commit, then kill at a random moment, mostly inside a transaction.
        const int commits = int(random.bounded(4));
        int reported = next - 1;
        while (reported < next - 1 + commits) {
            if (!writer.canReadLine() && !writer.waitForReadyRead(30000))
                break;
            while (writer.canReadLine()) {
                const QByteArray line = writer.readLine().trimmed();
                QVERIFY2(line.startsWith("committed "), line.constData());
                reported = line.mid(10).toInt();
            }
        }
        QVERIFY2(writer.state() == QProcess::Running, "the writer stopped on its own");
        QThread::usleep(random.bounded(20000));
        writer.kill();
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        while (writer.canReadLine())
            reported = writer.readLine().mid(10).trimmed().toInt();

        QCOMPARE(SqliteOracle::integrity(path), QJsonArray {QStringLiteral("ok")});
        const QMap<int, int> stored = batches(path);
        // Every batch reported committed is there; at most one more, committed just before the
        // kill and not yet reported.
        QVERIFY2(stored.size() == reported + 1 || stored.size() == reported + 2,
                 qPrintable(QStringLiteral("%1 batches stored, %2 reported")
                                .arg(stored.size())
                                .arg(reported + 1)));
        // Batches 0 to n-1, each one whole.
        QCOMPARE(stored.keys(), batchNumbers(int(stored.size())));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCOMPARE(it.value(), batchSize);
        next = int(stored.size());
    }

    const QJsonArray rows
        = SqliteOracle::rows(path, QStringLiteral("messages"), QStringLiteral("messageId"));
    QCOMPARE(rows.size(), next * batchSize);
    for (const QJsonValue &row : rows)
        QVERIFY(row[u"hashMatches"].toBool());
}

VORLANE_TEST_MAIN(CrashSafetyTest)
#include "CrashSafetyTest.moc"
