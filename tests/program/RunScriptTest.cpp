// scripts/run.sh's arguments and the role it gives each data root, with echo as the program:
// the arguments it would start the program with are its last line.
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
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

Run runScript(const QString &runFolder, const QStringList &arguments)
{
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VORLANE_RUN_DIR"), runFolder);
    environment.insert(QStringLiteral("VORLANE_RUN_PROGRAM"), QStringLiteral("/bin/echo"));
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
};

VORLANE_TEST_MAIN(RunScriptTest)

#include "RunScriptTest.moc"
