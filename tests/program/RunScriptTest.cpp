// scripts/run.sh's arguments and the role it gives each data root, with echo as the program:
// the arguments it would start the program with are its last line. The session bus it gives a
// program whose login has none, with a script as the program.
#include "DbusTestBus.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString programArguments;
    QString output;
};

Run runScript(const QString &runFolder, const QStringList &arguments,
              const QString &program = QStringLiteral("/bin/echo"),
              const QProcessEnvironment &base = QProcessEnvironment::systemEnvironment())
{
    QProcess script;
    QProcessEnvironment environment = base;
    environment.insert(QStringLiteral("VORLANE_RUN_DIR"), runFolder);
    environment.insert(QStringLiteral("VORLANE_RUN_PROGRAM"), program);
    script.setProcessEnvironment(environment);
    script.setWorkingDirectory(QStringLiteral(VORLANE_SOURCE_DIR));
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("/bin/bash"),
                 QStringList {QStringLiteral("scripts/run.sh")} + arguments);
    Run run;
    if (!script.waitForFinished(120000))
        return run;
    run.exitCode = script.exitCode();
    run.output = QString::fromUtf8(script.readAll());
    const QStringList lines = run.output.trimmed().split(QLatin1Char('\n'));
    run.programArguments = lines.isEmpty() ? QString() : lines.last();
    return run;
}

// The processes whose command line holds text, other than this one.
QStringList processesWith(const QString &text)
{
    QStringList found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : entries) {
        if (pid.toLongLong() <= 0 || pid.toLongLong() == QCoreApplication::applicationPid())
            continue;
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLocal8Bit(file.readAll().replace('\0', ' '));
        if (line.contains(text))
            found.append(pid + QLatin1Char(' ') + line);
    }
    return found;
}

} // namespace

class RunScriptTest : public QObject
{
    Q_OBJECT

private slots:
    void roles_data()
    {
        QTest::addColumn<QList<QStringList>>("starts");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        const QStringList second {QStringLiteral("--second")};
        const QStringList linked {QStringLiteral("--linked")};
        const QStringList secondLinked {QStringLiteral("--linked"), QStringLiteral("--second")};
        QTest::newRow("main devices by default")
            << QList<QStringList> {none, second, none}
            << QStringList {QStringLiteral("VorlaneDesktop master"),
                            QStringLiteral("VorlaneDesktopSecond master"),
                            QStringLiteral("VorlaneDesktop master")};
        QTest::newRow("a linked data root stays linked")
            << QList<QStringList> {secondLinked, second, none}
            << QStringList {QStringLiteral("VorlaneDesktopSecond"),
                            QStringLiteral("VorlaneDesktopSecond"),
                            QStringLiteral("VorlaneDesktop master")};
        QTest::newRow("a main device cannot become linked")
            << QList<QStringList> {none, linked, none}
            << QStringList {QStringLiteral("VorlaneDesktop master"), QStringLiteral("exit 2"),
                            QStringLiteral("VorlaneDesktop master")};
        QTest::newRow("unknown arguments")
            << QList<QStringList> {{QStringLiteral("master")}, {QStringLiteral("--secnd")}}
            << QStringList {QStringLiteral("exit 2"), QStringLiteral("exit 2")};
    }

    // Each start in turn on one run folder: the program's arguments, or the script's exit code
    // when it refuses.
    void roles()
    {
        QFETCH(QList<QStringList>, starts);
        QFETCH(QStringList, expected);
        QTemporaryDir runFolder;
        QVERIFY(runFolder.isValid());
        for (qsizetype i = 0; i < starts.size(); ++i) {
            const Run run = runScript(runFolder.path(), starts.at(i));
            const QString got = run.exitCode == 0 ? run.programArguments
                                                  : QStringLiteral("exit %1").arg(run.exitCode);
            QVERIFY2(got == expected.at(i), qPrintable(run.output.right(2000)));
            // The program stored the role a main device's start asked for, as it does.
            const QString dataRoot
                = runFolder.filePath(QStringLiteral("config/Vorlane/")
                                     + run.programArguments.section(QLatin1Char(' '), 0, 0));
            if (run.programArguments.endsWith(QLatin1String(" master"))) {
                QVERIFY(QDir().mkpath(dataRoot));
                QFile settings(dataRoot + QStringLiteral("/appsettings.json"));
                QVERIFY(settings.open(QIODevice::WriteOnly));
                settings.write("{\"mode\": \"master\"}");
            }
        }
    }

    void sessionBus_data()
    {
        QTest::addColumn<QString>("bus");
        QTest::newRow("none") << QString();
        QTest::newRow("a dead one") << QStringLiteral("unix:path=/nonexistent/bus");
        QTest::newRow("the login's own") << QStringLiteral("live");
    }

    // A program whose login has no session bus that answers gets the servers' one, which stops
    // with them once the last program of the folder has ended: no bus is left running and
    // nothing is written to ~/.dbus/. A bus that answers is left as it is.
    void sessionBus()
    {
        QFETCH(QString, bus);
        QTemporaryDir home;
        QTemporaryDir runFolder;
        QVERIFY(home.isValid() && runFolder.isValid());
        DbusTestBus own;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QString expected = QStringLiteral("unix:path=") + runFolder.path()
            + QStringLiteral("/servers/session-bus");
        if (bus == QLatin1String("live")) {
            QString error;
            QVERIFY2(own.start(&error), qPrintable(error));
            expected = own.address();
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), expected);
        } else if (!bus.isEmpty()) {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
        }
        // The program: its bus, whether the bus answers, then its arguments.
        const QString program = home.filePath(QStringLiteral("program.sh"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "echo \"bus=$DBUS_SESSION_BUS_ADDRESS\"\n"
                     "dbus-send --session --dest=org.freedesktop.DBus --type=method_call "
                     "--print-reply / org.freedesktop.DBus.GetId >/dev/null && echo answers\n"
                     "echo \"$@\"\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

        const Run run = runScript(runFolder.path(), {}, program, environment);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output.right(2000)));
        QVERIFY2(
            run.output.contains(QStringLiteral("bus=") + expected + QStringLiteral("\nanswers\n")),
            qPrintable(run.output.right(2000)));
        QCOMPARE(run.programArguments, QStringLiteral("VorlaneDesktop master"));

        // The servers stop once no program of the folder runs, their bus with them.
        const QString pidFile = runFolder.filePath(QStringLiteral("servers/run-servers.pid"));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(pidFile), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(processesWith(runFolder.path()), QStringList(), 20000);
        QVERIFY(!QFile::exists(runFolder.filePath(QStringLiteral("session-bus"))));
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral(".dbus"))));
    }
};

VORLANE_TEST_MAIN(RunScriptTest)

#include "RunScriptTest.moc"
