// A one-to-one session's receive path over the call signalling fuzz target's inputs: its seeds
// and the inputs it found faults with (fixtures/signalling), each replayed on a fresh session
// (SignallingReplay) with the target's own check.
#include "SignallingReplay.h"

#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDir>
#include <QTest>

class SignallingReplayTest : public QObject
{
    Q_OBJECT

private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *folder : {"/calls/fuzz/seeds/signalling", "/calls/fixtures/signalling"}) {
            const QDir dir(QStringLiteral(VORLANE_TESTS_DIR) + QLatin1String(folder));
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(name)) << dir.filePath(name);
        }
    }
    void replay()
    {
        QFETCH(QString, path);
        const QByteArray input = readFile(path);
        QVERIFY(!input.isEmpty());
        const QString violation = SignallingReplay::violation(input);
        QVERIFY2(violation.isEmpty(), qPrintable(violation));
    }
};

VORLANE_TEST_MAIN(SignallingReplayTest)
#include "SignallingReplayTest.moc"
