/*
 * These tests check how Account maps its typed getters, setters and signals to the nested keys of
 * account.json. A table of KeyCase entries describes the plain keys, and one data-driven test runs
 * the same set, signal, sync and reload sequence over it; keys with rules of their own, such as
 * the profile time and the dashboard layout, have separate tests. Setters change the value in
 * memory, and the file follows when the config is synced or the account goes away. What is on disk
 * is read by Python, so a mistake shared by Qt's writer and reader would still show.
 */
#include "app/account/Account.h"
#include "foundation/config/Config.h"
#include "support/LogCapture.h"
#include "support/PythonScript.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// One key of account.json with its typed face; values are handed over as QVariant.
struct KeyCase
{
    // Dotted path inside account.json, so "user.name" means member "name" of object "user". It
    // also serves as the row name.
    const char *key;
    // The bare signal name without its parameter list, in the form signalNamed() compares.
    const char *signal;
    std::function<QVariant(const Account &)> get;
    std::function<void(Account &, const QVariant &)> set;
    // What the getter returns while the key is absent from the file.
    QVariant defaultValue;
    // Must differ from defaultValue, or the setter would have nothing to signal and the round trip
    // would fail.
    QVariant changed;
};

// Builds a case for a text key. T is deduced from the setter's parameter, so the helper fits any
// setter taking a const reference that a QString can initialise. The default is a null QString.
template<typename T>
KeyCase textCase(const char *key, const char *signal, QString (Account::*getter)() const,
                 void (Account::*setter)(const T &))
{
    return {key,
            signal,
            [getter](const Account &a) { return QVariant((a.*getter)()); },
            [setter](Account &a, const QVariant &v) { (a.*setter)(v.toString()); },
            QString(),
            QStringLiteral("changed text")};
}

// Builds a case for a number key. Both values are wrapped as T itself, so they carry the same type
// as the getter's result when the two QVariants are compared.
template<typename T>
KeyCase numberCase(const char *key, const char *signal, T (Account::*getter)() const,
                   void (Account::*setter)(T), T changed)
{
    return {key,
            signal,
            [getter](const Account &a) { return QVariant::fromValue((a.*getter)()); },
            [setter](Account &a, const QVariant &v) { (a.*setter)(v.value<T>()); },
            QVariant::fromValue(T(0)),
            QVariant::fromValue(changed)};
}

const QList<KeyCase> &keyCases()
{
    // Built once and kept for the whole run, so references to entries and the row indexes stay
    // valid. The value for profile.lastUpdate is 2^53 + 1, the first positive integer a double
    // cannot hold: if it passed through a double on the way to disk it would return as
    // 9007199254740992.
    static const QList<KeyCase> cases {
        textCase("user.name", "userNameChanged", &Account::userName, &Account::setUserName),
        textCase("user.organization", "userOrganizationChanged", &Account::userOrganization,
                 &Account::setUserOrganization),
        textCase("user.position", "userPositionChanged", &Account::userPosition,
                 &Account::setUserPosition),
        textCase("user.avatar", "userAvatarChanged", &Account::userAvatar, &Account::setUserAvatar),
        textCase("sync.pkhash", "syncPkHashChanged", &Account::syncPkHash, &Account::setSyncPkHash),
        textCase("sync.id", "syncIdChanged", &Account::syncId, &Account::setSyncId),
        textCase("ws.lastMessageId", "wsLastMessageIdChanged", &Account::wsLastMessageId,
                 &Account::setWsLastMessageId),
        numberCase<qlonglong>("profile.lastUpdate", "profileLastUpdateChanged",
                              &Account::profileLastUpdate, &Account::setProfileLastUpdate,
                              9007199254740993LL),
        numberCase<qlonglong>("friends.lastUpdate", "friendsLastUpdateChanged",
                              &Account::friendsLastUpdate, &Account::setFriendsLastUpdate,
                              1700000000123LL),
        textCase("friends.template", "friendRequestTemplateChanged",
                 &Account::friendRequestTemplate, &Account::setFriendRequestTemplate),
        numberCase<qlonglong>("groups.lastUpdate", "groupsLastUpdateChanged",
                              &Account::groupsLastUpdate, &Account::setGroupsLastUpdate, 42LL),
        textCase("contact.shortLink", "shortContactLinkChanged", &Account::shortContactLink,
                 &Account::setShortContactLink),
        textCase("compression.parameters", "compressionParametersChanged",
                 &Account::compressionParameters, &Account::setCompressionParameters),
        numberCase<int>("onboarding.hq", "onboardingHQChanged", &Account::onboardingHQ,
                        &Account::setOnboardingHQ, 1),
        numberCase<int>("onboarding.hqLabel", "onboardingHQLabelChanged",
                        &Account::onboardingHQLabel, &Account::setOnboardingHQLabel, 1),
        textCase("network.provider", "networkProviderAddressChanged",
                 &Account::networkProviderAddress, &Account::setNetworkProviderAddress),
        textCase("network.default", "networkDefaultAddressChanged", &Account::networkDefaultAddress,
                 &Account::setNetworkDefaultAddress),
        textCase("network.url", "networkUrlChanged", &Account::networkUrl, &Account::setNetworkUrl),
    };
    return cases;
}

// Looks a signal up by name at run time, because the table stores names and not member pointers.
// Starting at methodOffset() leaves out what Account inherits; an unknown name gives an invalid
// QMetaMethod, which the caller must check before building a spy.
QMetaMethod signalNamed(const char *name)
{
    const QMetaObject &meta = Account::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).name() == name)
            return meta.method(i);
    }
    return {};
}

// The value under a dotted path of a JSON file, read by Python's json module.
QByteArray pythonValue(const QString &path, const QString &key)
{
    // Python walks the path one key at a time and fails on a missing one. The error then comes
    // back between angle brackets, and since no JSON text starts with "<", a caller can tell "not
    // there" from every real value.
    const auto result
        = PythonScript::run({QStringLiteral("-c"),
                             QStringLiteral("import json,sys\nv=json.load(open(sys.argv[1]))\n"
                                            "for k in sys.argv[2].split('.'): v=v[k]\n"
                                            "print(json.dumps(v))"),
                             path, key});
    return result.ok ? result.output.trimmed() : QByteArray("<" + result.error.toUtf8() + ">");
}

} // namespace

class AccountTest : public QObject
{
    Q_OBJECT

private slots:
    void folderWithoutConfigIsInvalid()
    {
        QTemporaryDir dir;
        // The folder is not empty, so it is the absence of account.json alone that makes the
        // account invalid.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("user.key")), "key"));
        LogCapture log;
        Account account(dir.path());
        QVERIFY(!account.isValid());
        QVERIFY(account.id().isEmpty());
        QVERIFY(account.name().isEmpty());
        QVERIFY(account.config().isNull());
        // The registrar's new folder is the one case: nothing went wrong.
        QCOMPARE(log.messages(QtCriticalMsg, QStringLiteral("account")), QStringList());
        QCOMPARE(log.messages(QtDebugMsg, QStringLiteral("account")).last(),
                 QStringLiteral("Account no config file yet: a new account"));
    }

    void configWithOnlyNameReadsDefaults()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("account.json")), R"({"name": "Ann"})"));
        Account account(dir.path());
        QVERIFY(account.isValid());
        // The id comes from the folder's name and not from the file.
        QCOMPARE(account.id(), QDir(dir.path()).dirName());
        QCOMPARE(account.name(), QStringLiteral("Ann"));
        for (const KeyCase &c : keyCases())
            QCOMPARE(c.get(account), c.defaultValue);
        // Unlike the other keys, a missing layout does not read as empty but as the default
        // layout.
        QCOMPARE(account.dashboardLayout(), account.defaultLayout());
    }

    // Unreadable JSON does not make the account invalid: it reads as if no key were set, and the
    // next write replaces the broken file.
    void corruptConfigReadsDefaultsAndIsRewritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("account.json"));
        QVERIFY(writeFile(path, "{ not json"));
        {
            // The inner scope ends the account's life before the file is read. No sync() is called
            // here, so the value has to be written by the time the account is destroyed.
            Account account(dir.path());
            QVERIFY(account.isValid());
            QVERIFY(account.networkUrl().isEmpty());
            account.setNetworkUrl(QStringLiteral("http://127.0.0.1:1"));
        }
        QCOMPARE(pythonValue(path, QStringLiteral("network.url")),
                 QByteArray("\"http://127.0.0.1:1\""));
    }

    // The rows carry only an index into keyCases(), and the test fetches the entry itself from
    // there.
    void keyRoundTrip_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < keyCases().size(); ++i)
            QTest::newRow(keyCases().at(i).key) << i;
    }

    // Each key: a changed value signals once, an equal one not at all; the disk follows only
    // at sync(), under the nested JSON path of the key.
    void keyRoundTrip()
    {
        QFETCH(int, row);
        const KeyCase &c = keyCases().at(row);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("account.json"));
        QVERIFY(writeFile(path, R"({"name": "a"})"));
        Account account(dir.path());
        const QMetaMethod signal = signalNamed(c.signal);
        QVERIFY(signal.isValid());
        QSignalSpy spy(&account, signal);

        // The key is absent from the file, yet setting its default counts as no change, because
        // the comparison is with the value the getter reports.
        c.set(account, c.defaultValue);
        QCOMPARE(spy.count(), 0);
        c.set(account, c.changed);
        QCOMPARE(spy.count(), 1);
        // The signal hands over the new value as its first argument.
        QCOMPARE(spy.at(0).at(0), c.changed);
        QCOMPARE(c.get(account), c.changed);
        c.set(account, c.changed);
        QCOMPARE(spy.count(), 1);

        // Still missing from the file, so pythonValue() gives its error form.
        QCOMPARE(pythonValue(path, QString::fromLatin1(c.key)).left(1), QByteArray("<"));
        account.config()->sync();
        // Python prints a text in quotes and a number bare: "changed text" with its quotes, but 42
        // without. The test texts need no escaping, so adding quotes is enough.
        const QByteArray expected = c.changed.typeId() == QMetaType::QString
            ? '"' + c.changed.toString().toUtf8() + '"'
            : QByteArray::number(c.changed.toLongLong());
        QCOMPARE(pythonValue(path, QString::fromLatin1(c.key)), expected);

        // A second Account on the same folder has only the file to read from, which shows that the
        // value survives a restart.
        Account reloaded(dir.path());
        QCOMPARE(c.get(reloaded), c.changed);
    }

    // The stored time moves forward only. The row from -5 to -1 shows that this is a plain
    // comparison, with no special meaning for zero or negative numbers.
    void profileLastUpdateOnlyRises_data()
    {
        QTest::addColumn<qlonglong>("stored");
        QTest::addColumn<qlonglong>("offered");
        QTest::addColumn<qlonglong>("expected");
        QTest::newRow("smaller") << 200LL << 100LL << 200LL;
        QTest::newRow("equal") << 200LL << 200LL << 200LL;
        QTest::newRow("zero resets nothing") << 200LL << 0LL << 200LL;
        QTest::newRow("greater") << 200LL << 300LL << 300LL;
        QTest::newRow("negative stored") << -5LL << -1LL << -1LL;
    }

    void profileLastUpdateOnlyRises()
    {
        QFETCH(qlonglong, stored);
        QFETCH(qlonglong, offered);
        QFETCH(qlonglong, expected);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("account.json")),
                          QByteArray(R"({"profile": {"lastUpdate": )") + QByteArray::number(stored)
                              + "}}"));
        Account account(dir.path());
        QCOMPARE(account.profileLastUpdate(), stored);
        QSignalSpy spy(&account, &Account::profileLastUpdateChanged);
        account.setProfileLastUpdate(offered);
        QCOMPARE(account.profileLastUpdate(), expected);
        // An offer that is not greater is dropped silently: 200 stored and 100 offered gives no
        // signal, 200 and 300 gives one.
        QCOMPARE(spy.count(), expected == stored ? 0 : 1);
    }

    // A value of the wrong JSON type is not converted: 5 does not become "5", "12" does not become
    // 12 and true does not become 1. Each reads as the default of its getter.
    void wrongJsonTypesReadAsEmpty()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("account.json")),
                          R"({"user": {"name": 5}, "friends": {"lastUpdate": "12"},)"
                          R"( "onboarding": {"hq": true}})"));
        Account account(dir.path());
        QCOMPARE(account.userName(), QString());
        QCOMPARE(account.friendsLastUpdate(), 0);
        QCOMPARE(account.onboardingHQ(), 0);
    }

    void defaultLayoutIsTheDocumentedText()
    {
        QTemporaryDir dir;
        // The folder is empty, since the default layout does not depend on any config.
        Account account(dir.path());
        const QString layout = account.defaultLayout();
        // The raw text is pinned as well as its meaning: 27 line breaks, counting the leading and
        // the trailing one, and indentation in steps of four spaces.
        QCOMPARE(layout.count(QLatin1Char('\n')), 27);
        QVERIFY(layout.contains(QStringLiteral("\n        \"items\": [\n            {\n")));
        QVERIFY(layout.startsWith(QLatin1Char('\n')));
        QVERIFY(layout.endsWith(QLatin1Char('\n')));
        // Python prints the layout again with sorted keys and no spaces, so the comparison below
        // covers the content without depending on key order or whitespace.
        const auto result = PythonScript::run(
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys\nprint(json.dumps(json.load(sys.stdin),"
                            "sort_keys=True,separators=(',',':')))")},
            layout.toUtf8());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.output.trimmed(),
                 QByteArray(R"([{"id":"my_contact"},{"id":"horizontal_grid","items":)"
                            R"([{"id":"friend_requests"},{"id":"friend_invite"}]},)"
                            R"({"id":"news"},{"id":"support","show_unread_messages":false},)"
                            R"({"id":"donate"}])"));
    }

    // The stored form is Qt's compressed form (4-byte big-endian length, zlib stream) in
    // standard Base64, decoded here by Python's zlib.
    void dashboardLayoutStoredCompressed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("account.json"));
        QVERIFY(writeFile(path, R"({"name": "a"})"));
        Account account(dir.path());
        QSignalSpy spy(&account, &Account::dashboardLayoutChanged);
        // Setting the text that is already in effect stores nothing, so the key stays absent and
        // the account goes on using the default.
        account.setDashboardLayout(account.defaultLayout());
        QCOMPARE(spy.count(), 0);
        QVERIFY(!account.config()->value(QStringLiteral("dashboard.layout")).isValid());

        // The two non-ASCII characters take 2 and 3 bytes in UTF-8, so the text has 30 characters
        // but 33 bytes. The length in the stored prefix has to be the byte count, which the script
        // asserts.
        const QString layout = QStringLiteral("[{\"id\": \"news\", \"note\": \"\u00e9\u6f22\"}]");
        account.setDashboardLayout(layout);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(account.dashboardLayout(), layout);
        account.config()->sync();
        // validate=True makes Python reject characters outside the Base64 alphabet instead of
        // skipping them. The result is written as raw bytes, so the locale's output encoding
        // cannot change it.
        const auto result = PythonScript::run(
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys,zlib,base64,struct\n"
                            "s=base64.b64decode(json.load(open(sys.argv[1]))['dashboard']"
                            "['layout'],validate=True)\n"
                            "d=zlib.decompress(s[4:])\n"
                            "assert struct.unpack('>I',s[:4])[0]==len(d)\n"
                            "sys.stdout.buffer.write(d)"),
             path});
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(QString::fromUtf8(result.output), layout);
    }

    // A layout that is present but cannot be decoded reads as empty; the default layout stands in
    // only for a missing key.
    void undecodableLayoutReadsEmpty()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("account.json")),
                          R"({"dashboard": {"layout": "!!not base64 of zlib!!"}})"));
        Account account(dir.path());
        QCOMPARE(account.dashboardLayout(), QString());
    }

    void initWritesName()
    {
        QTemporaryDir dir;
        LogCapture log;
        Account account(dir.path());
        account.init(QStringLiteral("account123"));
        // init() writes the name but does not turn this object into a valid account.
        QVERIFY(!account.isValid());
        QCOMPARE(account.name(), QStringLiteral("account123"));
        // The account is still alive and no sync() was called, so init() itself must have written
        // the file.
        QCOMPARE(pythonValue(dir.filePath(QStringLiteral("account.json")), QStringLiteral("name")),
                 QByteArray(R"("account123")"));
    }

    // An empty name gives the folder itself and a relative one is joined to it. An absolute path
    // comes back unchanged, so the result lies inside the folder only for names that are not
    // absolute.
    void pathInsideFolder()
    {
        QTemporaryDir dir;
        Account account(dir.path());
        QCOMPARE(account.path(QString()), QDir(dir.path()).absolutePath());
        QCOMPARE(account.path(QStringLiteral("user.key")),
                 QDir(dir.path()).absoluteFilePath(QStringLiteral("user.key")));
        QCOMPARE(account.path(QStringLiteral("/etc/hosts")), QStringLiteral("/etc/hosts"));
    }
};

VORLANE_TEST_MAIN(AccountTest)
#include "AccountTest.moc"
