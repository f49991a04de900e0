// The service-message intake over the inputs of its fuzz targets: their seeds (written by
// fuzz/signal_seeds.py from the fixtures of the documents) and the inputs they found faults with
// (fixtures/signal_inputs/<target>), each parsed over the fixture of SignalHarness with the
// target's own checks.
#include "SignalHarness.h"

#include "support/PythonScript.h"
#include "support/TestMain.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class SignalReplayTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before replay_data(), which lists the directories filled here. A
    // failure here keeps the replays from running.
    void initTestCase()
    {
        QVERIFY(m_seeds.isValid());
        // The two output directories are named after the targets, because replay_data() finds the
        // seeds by those names.
        const auto written = PythonScript::run(
            {QStringLiteral(VORLANE_TESTS_DIR "/messenger/parsing/fuzz/signal_seeds.py"),
             m_seeds.filePath(u"signal"_s), m_seeds.filePath(u"own_device"_s)});
        QVERIFY2(written.ok, qPrintable(written.error));
        m_harness = std::make_unique<SignalHarness::Harness>();
        QVERIFY(m_harness->isValid());
    }

    void replay_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        // The trailing slash is needed, as the target name is appended directly. The seed root
        // gets its slash in the loop below.
        const QString findings
            = QStringLiteral(VORLANE_TESTS_DIR "/messenger/parsing/fixtures/signal_inputs/");
        for (const QString &target : {u"signal"_s, u"own_device"_s}) {
            for (const QString &root : {m_seeds.path() + u'/', findings}) {
                // A directory that doesn't exist lists no files and adds no rows. Sorting by name
                // keeps the order of the rows steady between runs.
                const QDir dir(root + target);
                for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                    QTest::addRow("%s %s", qPrintable(target), qPrintable(name))
                        << target << dir.filePath(name);
            }
        }
    }
    void replay()
    {
        QFETCH(QString, target);
        QFETCH(QString, path);
        const QByteArray input = readFile(path);
        QVERIFY(!input.isEmpty());
        // An empty string means the checks held; otherwise the text becomes the failure message.
        // One harness serves every row, so inputs are parsed one after another over the same
        // object.
        const QString violation = target == u"signal"_s ? m_harness->signalViolation(input)
                                                        : m_harness->ownDeviceViolation(input);
        QVERIFY2(violation.isEmpty(), qPrintable(violation));
    }

private:
    // Deletes the generated seeds when the test object is destroyed, after the harness, which is
    // declared later and so goes first.
    QTemporaryDir m_seeds;
    std::unique_ptr<SignalHarness::Harness> m_harness;
};

VORLANE_TEST_MAIN(SignalReplayTest)
#include "SignalReplayTest.moc"
