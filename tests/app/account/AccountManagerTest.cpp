/*
 * These tests drive AccountManager and AccountRegistrar against real folders inside a
 * QTemporaryDir and compare what lands on disk and in the log. The manager tests plant folders
 * with makeAccountFolder() and check which ones load, in which order, and how indexes behave. The
 * registrar tests let create() build an account, read the result back through Python and stat(),
 * and then load the same root with a manager, so that writer and reader are checked against each
 * other. Application name and VORLANE_SERVER are process-wide inputs to the registrar, so a test
 * that changes them must hold an Environment object first.
 */
#include "app/account/AccountManager.h"
#include "app/account/Account.h"
#include "app/account/AccountRegistrar.h"
#include "foundation/network/BuiltInSettings.h"
#include "support/LogCapture.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Plants the least that counts as an account: for "1700000000002" the file holds {"name":
// "account1700000000002"}. The result is false as soon as one step fails, and the QFile closes on
// return, so the content is on disk before the caller goes on.
bool makeAccountFolder(const QDir &root, const QString &name)
{
    if (!root.mkpath(name))
        return false;
    QFile file(root.filePath(name + QStringLiteral("/account.json")));
    return file.open(QIODevice::WriteOnly)
        && file.write(QByteArray(R"({"name": "account)") + name.toUtf8() + "\"}") > 0;
}

// account.json as Python's json module reads it.
QJsonObject pythonJson(const QString &path)
{
    // A failed run gives an empty object, so the caller's comparisons fail on missing members
    // instead of working with half-read data.
    const auto result = PythonScript::run(
        {QStringLiteral("-c"),
         QStringLiteral("import json,sys\nprint(json.dumps(json.load(open(sys.argv[1]))))"), path});
    return result.ok ? QJsonDocument::fromJson(result.output).object() : QJsonObject();
}

// Keeps the nine permission bits and drops the file type, so a private folder gives 0700. A path
// that cannot be read gives -1, which equals no real mode and so fails the comparison.
int mode(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QString production()
{
    return QString::fromLatin1(dwel::network::builtin::defaultServerAddress);
}

// Restores the application name and VORLANE_SERVER a test changed.
struct Environment
{
    // The three members are filled when the object is built, so it has to be declared before the
    // first change to either setting.
    QString name = QCoreApplication::applicationName();
    QByteArray server = qgetenv("VORLANE_SERVER");
    // qgetenv() returns an empty array both for an unset and for an empty variable; this flag
    // keeps the two apart so that the right state comes back.
    bool serverSet = qEnvironmentVariableIsSet("VORLANE_SERVER");
    // Runs on early exits too: a failing QCOMPARE returns from the test function, and the next row
    // must still start from the original settings.
    ~Environment()
    {
        QCoreApplication::setApplicationName(name);
        if (serverSet)
            qputenv("VORLANE_SERVER", server);
        else
            qunsetenv("VORLANE_SERVER");
    }
};

} // namespace

class AccountManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void loadKeepsOnlyAccountFolders()
    {
        QTemporaryDir dir;
        const QDir root(dir.path());
        // Created in falling order, so that the checks at index 0 and 1 show ordering by id and
        // not by creation.
        QVERIFY(makeAccountFolder(root, QStringLiteral("1700000000002")));
        QVERIFY(makeAccountFolder(root, QStringLiteral("1700000000001")));
        // This folder does hold an account.json; the leading dot alone keeps it out.
        QVERIFY(makeAccountFolder(root, QStringLiteral(".1700000000000")));
        QVERIFY(root.mkpath(QStringLiteral("logs")));
        QVERIFY(root.mkpath(QStringLiteral("updates")));
        // The opposite case: a name that looks like an account, but no account.json inside. It
        // must not be counted, and indexOf() gives -1 for it below.
        QVERIFY(root.mkpath(QStringLiteral("1700000000003")));
        QFile plain(root.filePath(QStringLiteral("app.sqlite")));
        QVERIFY(plain.open(QIODevice::WriteOnly));

        LogCapture log;
        AccountManager manager(dir.path());
        // An empty argument makes the manager use the root it was constructed with.
        QVERIFY(manager.load(QString()));
        QCOMPARE(manager.count(), 2);
        QCOMPARE(manager.account(0)->id(), QStringLiteral("1700000000001"));
        QCOMPARE(manager.account(1)->id(), QStringLiteral("1700000000002"));
        QCOMPARE(manager.account(0)->name(), QStringLiteral("account1700000000001"));
        // Folders without an account are passed over without a word.
        QCOMPARE(log.messages(QtCriticalMsg, QStringLiteral("account")), QStringList());
        QCOMPARE(log.messages(QtWarningMsg, QStringLiteral("accountmanager")), QStringList());
        QCOMPARE(manager.indexOf(QStringLiteral("1700000000002")), 1);
        QCOMPARE(manager.indexOf(QStringLiteral("1700000000003")), -1);
    }

    // An absent root makes load() return false without creating the folder. Loading then appends
    // to what is already there and does not look for duplicates.
    void loadAppendsAndMissingRootCreatesNothing()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("absent"));
        AccountManager manager(missing);
        QVERIFY(!manager.load(QString()));
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(manager.count(), 0);

        QVERIFY(makeAccountFolder(QDir(dir.path()), QStringLiteral("1")));
        QVERIFY(manager.load(dir.path()));
        // The empty argument now means the folder passed in the call before, since the
        // constructor's root still does not exist. The single account "1" is therefore read a
        // second time and the count becomes 2.
        QVERIFY(manager.load(QString()));
        QCOMPARE(manager.count(), 2);
    }

    // With exactly one account in the manager only index 0 is valid; -1 and 1 are the nearest
    // values on either side.
    void indexBounds_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("valid");
        QTest::newRow("negative") << -1 << false;
        QTest::newRow("first") << 0 << true;
        QTest::newRow("count") << 1 << false;
    }

    void indexBounds()
    {
        QFETCH(int, index);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        AccountManager manager(dir.path());
        // The folder has no account.json, yet add() takes the account and returns its index.
        // remove() hands it back without deleting it, so the test deletes it only in the valid
        // row; in the others the manager still holds it.
        auto *account = new Account(dir.path());
        QCOMPARE(manager.add(account), 0);
        QCOMPARE(manager.account(index) != nullptr, valid);
        QCOMPARE(manager.remove(index), valid);
        QCOMPARE(manager.count(), valid ? 0 : 1);
        if (valid)
            delete account;
    }

    // Each row pairs an application name and an environment state with the addresses and user name
    // the new account must get. A name starting with "Test" selects the test addresses, and
    // "testDesk" shows that the match is case-sensitive. "VorlaneDesktop" is the one name here
    // that is replaced by "My contact" as user name.
    void registrarAddresses_data()
    {
        QTest::addColumn<QString>("applicationName");
        QTest::addColumn<bool>("serverSet");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("userName");
        const QString testServer = QStringLiteral(VORLANE_TEST_SERVER);
        const QString productionProvider
            = QString::fromLatin1(dwel::network::builtin::proxyProviderAddress);
        QTest::newRow("default key") << "VorlaneDesktop" << false << QString() << production()
                                     << productionProvider << "My contact";
        QTest::newRow("named key")
            << "Alpha" << false << QString() << production() << productionProvider << "Alpha";
        QTest::newRow("Test key") << "TestDesk" << false << QString() << testServer
                                  << QStringLiteral(VORLANE_TEST_PROXY_PROVIDER) << "TestDesk";
        QTest::newRow("test in other case")
            << "testDesk" << false << QString() << production() << productionProvider << "testDesk";
        // The variable replaces only the server url; the provider still follows the application
        // name.
        QTest::newRow("environment server")
            << "TestDesk" << true << "http://127.0.0.1:9"
            << "http://127.0.0.1:9" << QStringLiteral(VORLANE_TEST_PROXY_PROVIDER) << "TestDesk";
        // A variable that is set but empty still counts as set, so the url becomes empty and does
        // not fall back to the production server.
        QTest::newRow("empty environment server")
            << "VorlaneDesktop" << true << QString() << QString() << productionProvider
            << "My contact";
    }

    // A new account: folder 0700, account.json with every documented member, keys 0600.
    void registrarAddresses()
    {
        QFETCH(QString, applicationName);
        QFETCH(bool, serverSet);
        QFETCH(QString, server);
        QFETCH(QString, url);
        QFETCH(QString, provider);
        QFETCH(QString, userName);
        Environment restore;
        QCoreApplication::setApplicationName(applicationName);
        if (serverSet)
            qputenv("VORLANE_SERVER", server.toUtf8());
        else
            qunsetenv("VORLANE_SERVER");

        QTemporaryDir dir;
        // Neither "data" nor "root" exists yet, so create() has to make the whole chain of
        // folders.
        const QString root = dir.filePath(QStringLiteral("data/root"));
        LogCapture log;
        AccountRegistrar registrar(root);
        std::unique_ptr<Account> account(registrar.create());
        QVERIFY(account);
        const QString folder = account->path(QString());
        QCOMPARE(mode(folder), 0700);

        const QJsonObject json = pythonJson(account->path(QStringLiteral("account.json")));
        // The folder's own name is the account id, and the stored name is "account" followed by
        // it.
        const QString name = QFileInfo(folder).fileName();
        QCOMPARE(json.value(QStringLiteral("name")).toString(), QStringLiteral("account") + name);
        const QJsonObject network = json.value(QStringLiteral("network")).toObject();
        QCOMPARE(network.value(QStringLiteral("url")).toString(), url);
        QCOMPARE(network.value(QStringLiteral("provider")).toString(), provider);
        QVERIFY(network.value(QStringLiteral("default"))
                    .toString()
                    .startsWith(QLatin1String("https://")));
        // The version check goes to the production server in each row, even where the url above is
        // a test or environment server.
        QCOMPARE(network.value(QStringLiteral("monitor"))
                     .toObject()
                     .value(QStringLiteral("url"))
                     .toString(),
                 production() + QStringLiteral("/api/version"));
        QCOMPARE(json.value(QStringLiteral("sync")).toObject(),
                 (QJsonObject {{QStringLiteral("id"), QString()},
                               {QStringLiteral("pkhash"), QString()}}));
        QCOMPARE(json.value(QStringLiteral("user")).toObject(),
                 (QJsonObject {{QStringLiteral("avatar"), QString()},
                               {QStringLiteral("name"), userName},
                               {QStringLiteral("organization"), QString()},
                               {QStringLiteral("position"), QString()}}));
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
        // whole list also catches a member that was added by mistake.
        QCOMPARE(json.keys(),
                 (QStringList {QStringLiteral("name"), QStringLiteral("network"),
                               QStringLiteral("sync"), QStringLiteral("user")}));
        for (const char *file : {"user.key", "userpub.key", "user.crt"}) {
            const QString path = account->path(QString::fromLatin1(file));
            QVERIFY2(QFileInfo(path).size() > 0, file);
            QCOMPARE(mode(path), 0600);
        }

        // A first start is no failure: no warning or error on the way.
        for (const LogCapture::Entry &entry : log.entries())
            QVERIFY2(entry.type == QtDebugMsg || entry.type == QtInfoMsg,
                     qPrintable(entry.category + u' ' + entry.message));

        // The next start finds it as an ordinary account.
        AccountManager manager(root);
        QVERIFY(manager.load(QString()));
        QCOMPARE(manager.count(), 1);
        QCOMPARE(manager.account(0)->id(), name);
    }

    void registrarFailureLeavesNothing()
    {
        QTemporaryDir dir;
        // A regular file stands where the registrar needs a parent folder. Creating "file/root"
        // then fails for every user, which a folder with reduced permissions would not guarantee.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LogCapture log;
        AccountRegistrar registrar(dir.filePath(QStringLiteral("file/root")));
        QVERIFY(!registrar.create());
        // One failure is reported once, not again at each level it passes through.
        QCOMPARE(log.messages(QtCriticalMsg, QStringLiteral("accountregistrar")).size(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("file")});
    }

    // A key source that gives no pair leaves no keyless account behind.
    void registrarWithoutKeyPairLeavesNothing()
    {
        QTemporaryDir dir;
        LogCapture log;
        // The injected function replaces the key source with one returning an empty pair. The root
        // exists here, so the failure comes from the keys and not from the folder.
        AccountRegistrar registrar(dir.path(), [] { return vorlane::CryptoEngine::KeyPairDer {}; });
        QVERIFY(!registrar.create());
        QCOMPARE(log.messages(QtCriticalMsg, QStringLiteral("accountregistrar")).size(), 1);
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

// The class with Q_OBJECT lives in this .cpp file, so its generated .moc file has to be included
// after it.
VORLANE_TEST_MAIN(AccountManagerTest)
#include "AccountManagerTest.moc"
