/*
 * Checks that core::Launcher starts the updater tool when the settings report a ready update, and
 * that it declines otherwise. writeTool puts a shell script in the tool's place, which records its
 * arguments in a file beside itself, so the test can see what reached another process.
 * FakeSettings supplies the ready flag. launch() must return true for a hand-over and false when
 * there is nothing to do or the tool cannot be started; the log text tells those two refusals
 * apart.
 */
#include "app/updater/Launcher.h"
#include "app/updater/UpdateSettings.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

class FakeSettings : public core::UpdateSettings
{
public:
    bool autoUpdate() const override { return false; }
    bool readyToUpdate() const override { return m_ready; }
    void setReadyToUpdate(bool ready) override { m_ready = ready; }
    bool m_ready = false;
};

// A stand-in updater tool: writes its arguments, one per line, beside itself.
QString writeTool(const QTemporaryDir &folder, bool executable)
{
    const QString path = folder.filePath(u"updater"_s);
    QFile tool(path);
    if (!tool.open(QIODevice::WriteOnly))
        return {};
    // The script writes to a temporary name and renames it afterwards, so a test that waits for
    // the .args file to appear does not read a half-written list.
    tool.write(
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    tool.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    // Without this permission the file exists but cannot be started, which the "not executable"
    // case relies on.
    if (executable)
        permissions |= QFile::ExeOwner;
    tool.setPermissions(permissions);
    return path;
}

} // namespace

class LauncherTest : public QObject
{
    Q_OBJECT

private slots:
    void handsOverWhenAnUpdateIsReady();
    void noUpdateStartsNothing();
    void missingOrUnusableTool_data();
    void missingOrUnusableTool();
};

void LauncherTest::handsOverWhenAnUpdateIsReady()
{
    QTemporaryDir folder;
    const QString tool = writeTool(folder, true);
    FakeSettings settings;
    settings.m_ready = true;
    core::Launcher launcher(&settings, u"/data/updates"_s, tool);
    // argv holds plain pointers into these arrays, so they must stay alive and unchanged until
    // launch() returns.
    QByteArray program = QCoreApplication::applicationFilePath().toUtf8();
    QByteArray alpha("Alpha");
    char *argv[] = {program.data(), alpha.data()};

    LogCapture log;
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(launcher.launch(2, argv, core::Launcher::Startup));
    QVERIFY(elapsed.elapsed() >= 1900); // the hand-over wait happened
    QVERIFY(log.contains(u"Start updater... -update"_s));

    QFile arguments(tool + u".args"_s);
    // The tool is a separate process and may write its file after launch() has returned. If
    // nothing appears within 30 seconds, the open() below fails the test.
    const QDeadlineTimer deadline(30000);
    while (!arguments.exists() && !deadline.hasExpired())
        QThread::msleep(50);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    const QStringList lines
        = QString::fromUtf8(arguments.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The caller's own arguments come first, program name included, and the launcher's options
    // follow. The process id is that of this test program, which is the process calling launch().
    const QStringList expected {QString::fromUtf8(program),
                                u"Alpha"_s,
                                u"-apppath"_s,
                                QCoreApplication::applicationDirPath(),
                                u"-workpath"_s,
                                u"/data/updates"_s,
                                u"-procid"_s,
                                QString::number(QCoreApplication::applicationPid()),
                                u"-update"_s};
    QCOMPARE(lines, expected);
}

void LauncherTest::noUpdateStartsNothing()
{
    QTemporaryDir folder;
    const QString tool = writeTool(folder, true);
    FakeSettings settings;
    core::Launcher launcher(&settings, u"/data/updates"_s, tool);
    QByteArray program("vorlane");
    char *argv[] = {program.data()};
    LogCapture log;
    QVERIFY(!launcher.launch(1, argv, core::Launcher::Restart));
    QVERIFY(log.contains(u"No need to update. Starting app"_s));
    // Gives a tool started by mistake time to leave its file; checking at once could miss it.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(tool + u".args"_s));
}

void LauncherTest::missingOrUnusableTool_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << false;
    QTest::newRow("not executable") << true;
}

void LauncherTest::missingOrUnusableTool()
{
    QFETCH(bool, present);
    QTemporaryDir folder;
    // Both cases use the same path, but "missing" puts no file there. The ready flag is set, so
    // the refusal must come from the tool and not from the settings.
    const QString tool = present ? writeTool(folder, false) : folder.filePath(u"updater"_s);
    FakeSettings settings;
    settings.m_ready = true;
    core::Launcher launcher(&settings, u"/data/updates"_s, tool);
    QByteArray program("vorlane");
    char *argv[] = {program.data()};
    LogCapture log;
    QVERIFY(!launcher.launch(1, argv, core::Launcher::Startup));
    QVERIFY(log.contains(u"Can't launch updater!"_s));
}

VORLANE_TEST_MAIN(LauncherTest)
#include "LauncherTest.moc"
