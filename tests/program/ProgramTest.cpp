#include "api/StandInServer.h"
#include "support/ProgramRun.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>

namespace {

constexpr int kStartTimeoutMs = 120000;

// openssl with the space-separated arguments; its standard output, or empty with the reason
// in *error.
QByteArray openssl(const QString &arguments, QString *error, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments.split(QLatin1Char(' ')));
    if (!process.waitForStarted(kStartTimeoutMs)) {
        *error = QStringLiteral("openssl did not start");
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(kStartTimeoutMs);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return process.readAllStandardOutput();
}

// Whether the log holds line; the columns before the category widen once other threads log.
bool logHas(const QString &log, const QString &line)
{
    QString pattern = QRegularExpression::escape(line);
    pattern.replace(QStringLiteral("\\ "), QStringLiteral(" +"));
    return QRegularExpression(pattern).match(log).hasMatch();
}

// Whether only the owner may reach the file or folder, with exactly the owner bits given.
bool ownerOnly(const QString &path, QFileDevice::Permissions owner)
{
    const QFileDevice::Permissions all = QFileInfo(path).permissions();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    const QFileDevice::Permissions ownerBits
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    return QFileInfo::exists(path) && !(all & others) && (all & ownerBits) == owner;
}

QString loggedPkHash(const QString &log)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral(" I +pkHash \"([^\"]+)\"")).match(log);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

class ProgramTest : public QObject
{
    Q_OBJECT

private:
    StandInServer m_server;

    // A first start that has logged in and stopped cleanly; *folder is the account folder.
    bool firstStart(const QString &home, const QString &key, QString *folder)
    {
        ProgramRun run(QStringLiteral(VORLANE_PROGRAM), home, key, m_server.url());
        if (!run.start() || !run.waitListening())
            return false;
        m_server.requests(QStringLiteral("/api/v3/push_tokens/"));
        if (!run.stop() || run.exitCode() != 0)
            return false;
        *folder = run.accountFolder();
        return !folder->isEmpty();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
    }

    void init() { m_server.control("DELETE", QStringLiteral("/requests")); }

    // The data root layout, account.json, and the keys checked by openssl: the certificate's
    // key and the private key's public half are userpub.key, and the logged pkHash is
    // URL-safe Base64 of its SHA-256.
    void firstStartMakesTheAccount()
    {
        QTemporaryDir home;
        ProgramRun run(QStringLiteral(VORLANE_PROGRAM), home.path(),
                       QStringLiteral("VorlaneDesktop"), m_server.url());
        QVERIFY(run.start());
        QVERIFY2(run.waitListening(), run.errors().constData());
        const QJsonArray logins = m_server.requests(QStringLiteral("/api/v3/push_tokens/"));
        QCOMPARE(logins.size(), 1);
        QVERIFY(run.stop());
        QCOMPARE(run.exitCode(), 0);

        const QString root = run.dataRoot();
        for (const char *entry : {"appsettings.json", "app.sqlite", "logs/vorlane.log"})
            QVERIFY2(QFile::exists(root + QLatin1Char('/') + QLatin1String(entry)), entry);
        const QString folder = run.accountFolder();
        QVERIFY(!folder.isEmpty());
        for (const char *entry : {"account.json", "user.key", "userpub.key", "user.crt", "pubkeys",
                                  "avatars", "avatars_public", "files"})
            QVERIFY2(QFile::exists(folder + QLatin1Char('/') + QLatin1String(entry)), entry);
        // Everything of the data root is the owner's alone.
        const QFileDevice::Permissions file = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        for (const QString &path : {root, root + QStringLiteral("/logs"), folder})
            QVERIFY2(ownerOnly(path, file | QFileDevice::ExeOwner), qPrintable(path));
        for (const QString &path :
             {root + QStringLiteral("/appsettings.json"), root + QStringLiteral("/app.sqlite"),
              root + QStringLiteral("/logs/vorlane.log"), folder + QStringLiteral("/account.json"),
              folder + QStringLiteral("/database_version"), folder + QStringLiteral("/user.key")})
            QVERIFY2(ownerOnly(path, file), qPrintable(path));

        const QJsonObject account
            = QJsonDocument::fromJson(readFile(folder + QStringLiteral("/account.json"))).object();
        QCOMPARE(account.value(QStringLiteral("name")).toString(),
                 QStringLiteral("account") + QDir(folder).dirName());
        QCOMPARE(account.value(QStringLiteral("network")).toObject().value(QStringLiteral("url")),
                 QJsonValue(m_server.url()));
        QCOMPARE(account.value(QStringLiteral("user")).toObject().value(QStringLiteral("name")),
                 QJsonValue(QStringLiteral("My contact")));
        QCOMPARE(QJsonDocument::fromJson(readFile(root + QStringLiteral("/appsettings.json")))
                     .object()
                     .value(QStringLiteral("language")),
                 QJsonValue(QStringLiteral("system")));

        QString error;
        const QString privateKey = folder + QStringLiteral("/user.key");
        const QString publicKey = folder + QStringLiteral("/userpub.key");
        const QString certificate = folder + QStringLiteral("/user.crt");
        const QByteArray publicDer = readFile(publicKey);
        QVERIFY(!publicDer.isEmpty());
        QVERIFY2(
            !openssl(QStringLiteral("rsa -inform DER -in %1 -check -noout").arg(privateKey), &error)
                 .isEmpty(),
            qPrintable(error));
        QCOMPARE(
            openssl(QStringLiteral("rsa -inform DER -in %1 -pubout -outform DER").arg(privateKey),
                    &error),
            publicDer);
        QCOMPARE(
            openssl(QStringLiteral("pkey -pubin -inform DER -in %1 -outform DER").arg(publicKey),
                    &error),
            publicDer);
        const QByteArray certificateKey = openssl(
            QStringLiteral("x509 -inform DER -in %1 -noout -pubkey").arg(certificate), &error);
        QVERIFY2(!certificateKey.isEmpty(), qPrintable(error));
        QCOMPARE(openssl(QStringLiteral("pkey -pubin -outform DER"), &error, certificateKey),
                 publicDer);
        const QByteArray digest
            = openssl(QStringLiteral("dgst -sha256 -binary %1").arg(publicKey), &error);
        QCOMPARE(digest.size(), 32);
        QByteArray expected = openssl(QStringLiteral("base64 -A"), &error, digest).trimmed();
        expected.replace('+', '-').replace('/', '_');
        QCOMPARE(loggedPkHash(run.log()), QString::fromLatin1(expected));

        const QString log = run.log();
        QVERIFY(log.contains(
            QStringLiteral("I Starting \"VorlaneDesktop\" version \"1.1.0\" build 259")));
        QVERIFY(log.contains(QStringLiteral("Created QUrl(\"qrc:/dwel/vorlane/Main.qml\")")));
        QVERIFY(!log.contains(
            QString::fromLatin1(readFile(folder + QStringLiteral("/user.key")).toBase64())));
    }

    // The same data root again: the same account, no second one.
    void secondStartKeepsTheAccount()
    {
        QTemporaryDir home;
        QString folder;
        QVERIFY(firstStart(home.path(), QStringLiteral("Alpha"), &folder));
        const QByteArray key = readFile(folder + QStringLiteral("/user.key"));

        ProgramRun again(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                         m_server.url());
        QVERIFY(again.start());
        QVERIFY(again.waitListening());
        QVERIFY(again.stop());
        QCOMPARE(again.exitCode(), 0);
        QCOMPARE(again.accountFolder(), folder);
        QCOMPARE(readFile(folder + QStringLiteral("/user.key")), key);
        const QStringList hashes = again.log()
                                       .split(QLatin1Char('\n'))
                                       .filter(QRegularExpression(QStringLiteral(" I +pkHash ")));
        QCOMPARE(hashes.size(), 2);
        QCOMPARE(loggedPkHash(hashes.at(0)), loggedPkHash(hashes.at(1)));
    }

    // A second process with the key of a running one pokes it and leaves with 0, telling its
    // terminal only that the running window was raised; another key runs beside it with a data
    // root of its own.
    void singleInstance()
    {
        QTemporaryDir home;
        ProgramRun first(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                         m_server.url());
        QVERIFY(first.start());
        QVERIFY(first.waitListening());
        ProgramRun beside(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Beta"),
                          m_server.url());
        QVERIFY(beside.start());
        QVERIFY(beside.waitListening());

        ProgramRun second(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                          m_server.url());
        QVERIFY(second.start());
        QVERIFY(second.finish());
        QCOMPARE(second.exitCode(), 0);
        const QByteArray secondErrors = second.errors();
        QVERIFY2(secondErrors.isEmpty(), secondErrors.constData());
        QCOMPARE(second.output(), QByteArray("Alpha is running already: its window was raised.\n"));

        QVERIFY(first.stop());
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(beside.stop());
        QCOMPARE(beside.exitCode(), 0);
        QVERIFY(first.log().contains(QStringLiteral("Activate window by another instance")));
        QVERIFY(!first.accountFolder().isEmpty());
        QVERIFY(!beside.accountFolder().isEmpty());
        QVERIFY(first.accountFolder() != beside.accountFolder());
    }

    void quitSignals_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    // Both signals end the event loop: the settings are saved and the log is complete.
    void quitSignals()
    {
        QFETCH(int, signal);
        QTemporaryDir home;
        ProgramRun run(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                       m_server.url());
        QVERIFY(run.start());
        QVERIFY(run.waitListening());
        QVERIFY(run.stop(signal));
        const QJsonObject settings
            = QJsonDocument::fromJson(
                  readFile(run.dataRoot() + QStringLiteral("/appsettings.json")))
                  .object();
        QCOMPARE(settings.value(QStringLiteral("language")), QJsonValue(QStringLiteral("system")));
        QVERIFY(run.log().contains(QStringLiteral("Created QUrl(\"qrc:/dwel/vorlane/Main.qml\")")));
    }

    void logLevel_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::newRow("default") << false;
        QTest::newRow("VORLANE_DEBUG_LOG=1") << true;
    }

    // The log a user attaches to a report: informational lines and above, unless the debug
    // lines (the SQL statements among them) are asked for; the bound values never.
    void logLevel()
    {
        QFETCH(bool, debug);
        QTemporaryDir home;
        ProgramRun run(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                       m_server.url());
        if (!debug)
            run.removeEnvironment(QStringLiteral("VORLANE_DEBUG_LOG"));
        QVERIFY(run.start());
        QVERIFY(run.waitListening());
        QCOMPARE(m_server.requests(QStringLiteral("/api/v3/push_tokens/")).size(), 1);
        QVERIFY(run.stop());
        const QString log = run.log();
        QVERIFY(logHas(log, QStringLiteral("I Starting \"Alpha\"")));
        // A debug line has a blank level letter after its time.
        static const QRegularExpression debugLine(
            QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}   "),
            QRegularExpression::MultilineOption);
        QCOMPARE(debugLine.match(log).hasMatch(), debug);
        QCOMPARE(log.contains(QStringLiteral("Database query:")), debug);
        QVERIFY(!log.contains(QStringLiteral("[dwel.persistor.bind]")));
        // Nor does the end of the run print them on standard error once the log has closed.
        const QByteArray errors = run.errors();
        QVERIFY2(debug || !errors.contains("Database closed"), errors.right(2000).constData());
    }

    // A process killed outright leaves its lock file and socket behind; the next start takes
    // them over instead of taking itself for a second instance.
    void crashedInstanceDoesNotBlock()
    {
        QTemporaryDir home;
        ProgramRun crashed(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                           m_server.url());
        QVERIFY(crashed.start());
        QVERIFY(crashed.waitListening());
        QVERIFY(crashed.kill());

        ProgramRun next(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                        m_server.url());
        QVERIFY(next.start());
        QVERIFY2(next.waitListening(), next.errors().constData());
        QVERIFY(next.stop());
        QCOMPARE(next.exitCode(), 0);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("onStandardError");
        // The server of VORLANE_SERVER is used whatever the damaged file lost.
        QTest::newRow("corrupt account.json")
            << "corrupt" << 0 << QStringLiteral("W [dwel.config.JsonConfig] load: cannot parse")
            << QByteArray();
        QTest::newRow("missing public key")
            << "userpub.key" << 1
            << QStringLiteral("E [messenger] Messenger Cannot load the account's keys")
            << QByteArray("The account's keys cannot be used; not starting");
        QTest::newRow("missing certificate")
            << "user.crt" << 1
            << QStringLiteral("E [application] init The account's keys cannot be used")
            << QByteArray("The account's keys cannot be used; not starting");
    }

    // A damaged account is never replaced by a new identity: the folder stays the only one
    // and its private key is untouched; a corrupt account.json is kept aside, not lost.
    void badInput()
    {
        QFETCH(QString, damage);
        QFETCH(int, exitCode);
        QFETCH(QString, line);
        QFETCH(QByteArray, onStandardError);
        QTemporaryDir home;
        QString folder;
        QVERIFY(firstStart(home.path(), QStringLiteral("Alpha"), &folder));
        const QByteArray key = readFile(folder + QStringLiteral("/user.key"));
        const QByteArray corrupt = "{ \"name\": ";
        if (damage == QLatin1String("corrupt"))
            QVERIFY(writeFile(folder + QStringLiteral("/account.json"), corrupt));
        else
            QVERIFY(QFile::remove(folder + QLatin1Char('/') + damage));

        ProgramRun run(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                       m_server.url());
        QVERIFY(run.start());
        if (exitCode == 0) {
            QVERIFY(run.waitListening());
            QCOMPARE(m_server.requests(QStringLiteral("/api/v3/push_tokens/"), 2).size(), 2);
            QVERIFY(run.stop());
        } else {
            QVERIFY(run.finish());
        }
        QCOMPARE(run.exitCode(), exitCode);
        const QByteArray errors = run.errors();
        QVERIFY2(errors.contains(onStandardError), errors.constData());
        QVERIFY2(logHas(run.log(), line), qPrintable(run.log().right(3000)));
        QCOMPARE(run.accountFolder(), folder);
        QCOMPARE(readFile(folder + QStringLiteral("/user.key")), key);
        if (damage == QLatin1String("corrupt")) {
            // The file the client wrote over is kept beside it, byte for byte.
            const QStringList kept
                = QDir(folder).entryList({QStringLiteral("account.json.corrupt-*")}, QDir::Files);
            QCOMPARE(kept.size(), 1);
            QCOMPARE(readFile(folder + QLatin1Char('/') + kept.first()), corrupt);
        }
    }

    // Keys without account.json: a new account beside them, the old folder left untouched, and
    // the user told which folder was passed over.
    void missingAccountJsonIsReported()
    {
        QTemporaryDir home;
        QString folder;
        QVERIFY(firstStart(home.path(), QStringLiteral("Alpha"), &folder));
        const QByteArray key = readFile(folder + QStringLiteral("/user.key"));
        QVERIFY(QFile::remove(folder + QStringLiteral("/account.json")));
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        ProgramRun run(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                       m_server.url());
        QVERIFY(run.start());
        QVERIFY(run.waitListening());
        QVERIFY(run.stop());
        const QString warning
            = QStringLiteral("Passing over %1: it holds account keys").arg(folder);
        const QByteArray errors = run.errors();
        QVERIFY2(errors.contains(warning.toUtf8()), errors.constData());
        QVERIFY(logHas(run.log(), QStringLiteral("W [accountmanager] load ") + warning));
        QCOMPARE(QDir(run.dataRoot()).entryList({QStringLiteral("1*")}, QDir::Dirs).size(), 2);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(readFile(folder + QStringLiteral("/user.key")), key);
    }

    // A log file that cannot be written (here a folder in its place, which stops root too):
    // the lines go to standard error instead of being lost.
    void unwritableLogFallsBackToStandardError()
    {
        QTemporaryDir home;
        QString folder;
        QVERIFY(firstStart(home.path(), QStringLiteral("Alpha"), &folder));
        ProgramRun run(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                       m_server.url());
        const QString log = run.dataRoot() + QStringLiteral("/logs/vorlane.log");
        QVERIFY(QFile::remove(log) && QDir().mkdir(log));
        QVERIFY(run.start());
        QVERIFY(run.waitListening());
        QVERIFY(run.stop());
        const QByteArray errors = run.errors();
        QVERIFY2(errors.contains("Starting \"Alpha\" version"), errors.right(2000).constData());
    }

    // A data root that cannot be made: the program says why on standard error and ends.
    void unwritableDataRoot()
    {
        QTemporaryDir home;
        QVERIFY(writeFile(home.filePath(QStringLiteral("config")), "a file, not a folder"));
        ProgramRun run(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Alpha"),
                       m_server.url());
        QVERIFY(run.start());
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 1);
        const QByteArray errors = run.errors();
        QVERIFY2(errors.contains("Cannot make the account folder"), errors.constData());
        QVERIFY(errors.contains("No account exists and none could be created"));
    }
};

VORLANE_TEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
