// The launcher a person starts executes the file "<its own name>-main" of its own folder (not one
// found from PATH or argv[0], so also when started by a link of another name), in the same
// process, with the arguments and the environment unchanged and the quit signals blocked; when
// that file cannot be executed, it says so on standard error and exits 127.
#include "support/TestMain.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Run as the program (a copy of bash beside the launcher): the command line and the executed
// file of its process, a variable of its environment, and its blocked signals.
constexpr char kProbe[] = "tr '\\0' '|' </proc/$$/cmdline; echo; readlink /proc/$$/exe;"
                          "echo \"$$ $LAUNCHER_PROBE\"; grep '^SigBlk:' /proc/$$/status";

bool copyExecutable(const QString &from, const QString &to)
{
    return QFile::copy(from, to)
        && QFile::setPermissions(to, QFile::permissions(to) | QFile::ExeOwner);
}

} // namespace

class ProgramLauncherTest : public QObject
{
    Q_OBJECT

private slots:
    void executesTheProgramBesideIt_data()
    {
        QTest::addColumn<QString>("startedAs");
        QTest::newRow("its own name") << QStringLiteral("vorlane-desktop");
        QTest::newRow("a link of another name") << QStringLiteral("link");
    }

    void executesTheProgramBesideIt()
    {
        QFETCH(QString, startedAs);
        QTemporaryDir folder;
        const QString launcher = folder.filePath(QStringLiteral("vorlane-desktop"));
        QVERIFY(copyExecutable(QStringLiteral(VORLANE_PROGRAM), launcher));
        QVERIFY(copyExecutable(QStringLiteral("/bin/bash"), launcher + QStringLiteral("-main")));
        // Beside the link, a program of the link's name that must not be the one executed.
        QTemporaryDir elsewhere;
        const QString link = elsewhere.filePath(startedAs);
        QVERIFY(QFile::link(launcher, link));
        QVERIFY(copyExecutable(QStringLiteral("/bin/false"), link + QStringLiteral("-main")));

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LAUNCHER_PROBE"), QStringLiteral("a b"));
        run.setProcessEnvironment(environment);
        run.start(link, {QStringLiteral("-c"), QString::fromLatin1(kProbe), QStringLiteral("x y")});
        QVERIFY(run.waitForStarted(30000));
        const qint64 pid = run.processId();
        QVERIFY(run.waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.exitCode() == 0, qPrintable(errors));
        const QStringList lines = QString::fromLocal8Bit(run.readAllStandardOutput()).split(u'\n');
        QCOMPARE(lines.value(0),
                 QStringList({link, QStringLiteral("-c"), QString::fromLatin1(kProbe),
                              QStringLiteral("x y"), QString()})
                     .join(u'|'));
        QCOMPARE(lines.value(1), QFileInfo(launcher).canonicalFilePath() + QStringLiteral("-main"));
        QCOMPARE(lines.value(2), QStringLiteral("%1 a b").arg(pid));
        // SIGHUP, SIGINT and SIGTERM: bits 1, 2 and 15.
        const quint64 blocked = lines.value(3).section(u'\t', 1).toULongLong(nullptr, 16);
        QCOMPARE(blocked & 0x4003, quint64(0x4003));
    }

    void saysWhenTheProgramIsMissing()
    {
        QTemporaryDir folder;
        const QString launcher = folder.filePath(QStringLiteral("vorlane-desktop"));
        QVERIFY(QFile::copy(QStringLiteral(VORLANE_PROGRAM), launcher));
        QProcess run;
        run.start(launcher);
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 127);
        const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
        QVERIFY2(errors.contains(launcher + QStringLiteral("-main"))
                     && errors.contains(QStringLiteral("No such file or directory")),
                 qPrintable(errors));
    }
};

VORLANE_TEST_MAIN(ProgramLauncherTest)
#include "ProgramLauncherTest.moc"
