/*
 * Checks how FileRevealer asks the desktop's file manager to show a file, with a mock file manager
 * on a private bus. The bus, the mock and the temporary folder are set up once and shared by the
 * test functions. A test looks at two results: what showInFolder() returns at once, and the
 * revealSettled signal that follows an accepted request. The mock's record of ShowItems calls
 * tells what went over the bus. The test that stops the mock has to stay last, because nothing
 * starts it again.
 */
#include "app/platform/FileRevealer.h"

#include "DbusTestBus.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// This one string serves as both the bus name and the interface name.
const QString kFileManagerName = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

} // namespace

class FileRevealerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_bus.start(&error), qPrintable(error));
        // dbusmock takes the bus name, the object path and the main interface, in this order.
        QVERIFY2(m_bus.startMock({kFileManagerName, kFileManagerPath, kFileManagerName},
                                 kFileManagerName, &error),
                 qPrintable(error));
        // The signature "ass" is an array of strings, the URIs, followed by one string. The body
        // does nothing, as the mock records the call by itself.
        QVERIFY(m_bus.addMethod(kFileManagerName, kFileManagerPath, kFileManagerName,
                                QStringLiteral("ShowItems"), QStringLiteral("ass"), QString(),
                                QStringLiteral("pass")));
        QVERIFY(m_dir.isValid());
    }

    // Runs before each test function and each data row, so a count of calls covers the current one
    // alone.
    void init() { m_bus.clearCalls(kFileManagerName, kFileManagerPath); }

    // The file is named by its canonical file URL, its special characters encoded.
    void revealsAnExistingFile()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub dir")));
        // The name is chosen for its encoding: a bare "#" would begin a URL's fragment, and a bare
        // "%" an escape.
        const QString file = m_dir.filePath(QStringLiteral("sub dir/report #1%.pdf"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        FileRevealer revealer(m_bus.connection(), nullptr);
        QSignalSpy settled(&revealer, &FileRevealer::revealSettled);
        // Reached through a "..": the call names the file itself.
        QVERIFY(revealer.showInFolder(m_dir.filePath(QStringLiteral("sub dir/../sub dir/"))
                                      + QStringLiteral("report #1%.pdf")));
        // showInFolder() only sends the request; the file manager's answer comes later through the
        // event loop.
        QVERIFY(settled.wait(30000));
        QCOMPARE(settled.first().at(1).toBool(), true);
        const QList<QVariantList> calls
            = m_bus.methodCalls(kFileManagerName, kFileManagerPath, QStringLiteral("ShowItems"));
        QCOMPARE(calls.size(), 1);
        const QStringList uris = calls.first().at(0).toStringList();
        QCOMPARE(uris.size(), 1);
        QVERIFY(uris.first().startsWith(QStringLiteral("file:///")));
        // The "#" in encoded form.
        QVERIFY(uris.first().contains(QStringLiteral("%23")));
        // Decoding the URL must give back the canonical path, with the ".." resolved and also any
        // symbolic link in the temporary folder's own path.
        QCOMPARE(QUrl(uris.first()).toLocalFile(), QFileInfo(file).canonicalFilePath());
        QCOMPARE(calls.first().at(1).toString(), QString());
    }

    void refusesWhatIsNoFile_data()
    {
        // Each row must be refused: the first four name no file or a folder, and the last is a
        // path at which nothing was created.
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("a folder") << m_dir.path();
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("never saved.txt"));
    }
    void refusesWhatIsNoFile()
    {
        QFETCH(QString, path);
        FileRevealer revealer(m_bus.connection(), nullptr);
        QVERIFY(!revealer.showInFolder(path));
        // Gives a call sent by mistake time to reach the mock before its record is read.
        QTest::qWait(100);
        QVERIFY(m_bus.methodCalls(kFileManagerName, kFileManagerPath, QStringLiteral("ShowItems"))
                    .isEmpty());
    }

    // Without a session bus nothing is called: the path is refused at once.
    void noBusRefuses()
    {
        const QString file = m_dir.filePath(QStringLiteral("no bus.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // No connection was opened under this name, so the handle is a disconnected one.
        FileRevealer revealer(QDBusConnection(QStringLiteral("not connected")), nullptr);
        QSignalSpy settled(&revealer, &FileRevealer::revealSettled);
        QVERIFY(!revealer.showInFolder(file));
        QTest::qWait(100);
        // A refused path gets its answer from the return value alone; no signal follows.
        QVERIFY(settled.isEmpty());
    }

    // The file exists and the bus is connected, so the request is accepted. That nobody owns the
    // name shows only later, as false in revealSettled.
    void missingServiceIsOnlyAWarning()
    {
        const QString file = m_dir.filePath(QStringLiteral("alone.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Returns after waiting for the name to go, so the request below finds no owner.
        m_bus.stopMock(kFileManagerName);
        FileRevealer revealer(m_bus.connection(), nullptr);
        QSignalSpy settled(&revealer, &FileRevealer::revealSettled);
        QVERIFY(revealer.showInFolder(file));
        QVERIFY(settled.wait(30000));
        // The signal carries the path that was asked for and whether the reveal worked.
        QCOMPARE(settled.first(), (QVariantList {file, false}));
    }

private:
    DbusTestBus m_bus;
    QTemporaryDir m_dir;
};

VORLANE_TEST_MAIN(FileRevealerTest)
#include "FileRevealerTest.moc"
