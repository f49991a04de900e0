// The web engine module the program loads at its first call: taken from the first folder that
// has it; none, with a warning, when no folder has it or the file there is no plugin of ours.
#include "program/CallWebEngine.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs loadCallWebEngine once for each row of a table of folder lists. initTestCase lays out the
// temporary folders before the first row. A row then names its folders, whether a module must come
// back, and a piece of the single warning expected, where an empty text means no warning.
class CallWebEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        for (const char *folder : {"empty", "broken"})
            QVERIFY(QDir(m_root.path()).mkdir(QLatin1String(folder)));
        // Takes the name the loader looks for, so the lookup finds this file and fails only at
        // loading it.
        QFile broken(m_root.filePath(QStringLiteral("broken/")) + callWebEngineFileName());
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a library");
    }

    void load_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("warning");

        const QString module = QStringLiteral(VORLANE_WEB_ENGINE_DIR);
        QTest::newRow("in the second folder")
            << QStringList {folder("empty"), module} << true << QString();
        // Nothing creates "missing", so this row covers a folder that does not exist as well as an
        // empty one.
        QTest::newRow("in no folder") << QStringList {folder("empty"), folder("missing")} << false
                                      << QStringLiteral("No web engine module");
        // The real module's folder comes second here: a null result shows that a file that fails
        // to load ends the search.
        QTest::newRow("no plugin in the first folder that has the file")
            << QStringList {folder("broken"), module} << false
            << QStringLiteral("The web engine module does not load");
    }

    void load()
    {
        QFETCH(QStringList, folders);
        QFETCH(bool, loads);
        QFETCH(QString, warning);
        // Must exist before the load to catch its warnings.
        LogCapture log;
        QCOMPARE(loadCallWebEngine(folders) != nullptr, loads);
        const QStringList warnings = log.messages(QtWarningMsg, QStringLiteral("CallWebEngine"));
        if (warning.isEmpty()) {
            QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        } else {
            // Returns on a mismatch, so first() below never meets an empty list.
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().contains(warning), qPrintable(warnings.first()));
        }
    }

private:
    QString folder(const char *name) const { return m_root.filePath(QLatin1String(name)); }

    QTemporaryDir m_root;
};

VORLANE_TEST_MAIN(CallWebEngineTest)
#include "CallWebEngineTest.moc"
