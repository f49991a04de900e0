/*
 * Checks that the settings object and its JSON configuration agree in both directions: property
 * writes reach the right key, and key writes reach the right property and signal. One hand-written
 * table feeds the data-driven tests, which use Qt's meta-object system to reach properties by
 * name, and a separate test compares that table with the declared properties. Where the stored
 * file matters, a temporary one is written and read by Python, so the check doesn't lean on the
 * configuration class itself. The remaining tests cover absent keys, swapped configurations, and
 * settings with no configuration at all.
 */
#include "app/settings/AppSettings.h"
#include "foundation/config/JsonConfig.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QMetaProperty>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

namespace {

// An unknown name gives index -1 and so an invalid property, which is why tests check isValid()
// before using the result.
QMetaProperty propertyNamed(const char *name)
{
    const QMetaObject &meta = AppSettings::staticMetaObject;
    return meta.property(meta.indexOfProperty(name));
}

// The value under a dotted path of the settings file as Python's json module reads it.
QByteArray pythonSetting(const QString &path, const QString &key)
{
    // The key is walked one object at a time: "notification.private" reads v["notification"] and
    // then ["private"]. A missing step raises an exception in Python, and the answer becomes
    // <missing>, which is not JSON and so can't be mistaken for a stored value.
    const auto result
        = PythonScript::run({QStringLiteral("-c"),
                             QStringLiteral("import json,sys\nv=json.load(open(sys.argv[1]))\n"
                                            "for k in sys.argv[2].split('.'): v=v[k]\n"
                                            "print(json.dumps(v, ensure_ascii=False))"),
                             path, key});
    return result.ok ? result.output.trimmed() : QByteArray("<missing>");
}

// Every leaf of the settings file under its dotted path, as Python's json module reads it.
QByteArray pythonLeaves(const QString &path)
{
    // Only objects are descended into, so a list counts as one leaf. {"notification": {"enable":
    // false}} comes out as {"notification.enable": false}. Keys are sorted, which keeps the output
    // independent of the order in the file.
    const auto result = PythonScript::run(
        {QStringLiteral("-c"),
         QStringLiteral("import json,sys\n"
                        "def leaves(v, p):\n"
                        "    if not isinstance(v, dict): yield '.'.join(p), v; return\n"
                        "    for k, x in v.items(): yield from leaves(x, p + [k])\n"
                        "print(json.dumps(dict(leaves(json.load(open(sys.argv[1])), [])),"
                        " ensure_ascii=False, sort_keys=True))"),
         path});
    return result.ok ? result.output.trimmed() : QByteArray("<unreadable>");
}

// What each property must be bound to, written out independently of the code: its key, its
// default with no file, a value other than the default and that value in the file's JSON.
struct Setting
{
    const char *key;
    // Must match the declared property name exactly; the change signal is expected under this name
    // plus "Changed".
    const char *property;
    QVariant defaultValue;
    QVariant changed;
    // Written the way Python's json.dumps prints the value, including the quotes of a string,
    // because it is compared byte for byte with that output.
    QByteArray onDisk;
};

// The changed value is the opposite of the default: a flag that is true by default is switched to
// false and expected as false in the file.
Setting flag(const char *key, const char *property, bool byDefault)
{
    return {key, property, QVariant(byDefault), QVariant(!byDefault),
            QByteArray(byDefault ? "false" : "true")};
}

// The changed value has to differ from the default, otherwise reading it back after a restart
// couldn't tell a stored value from a missing one.
Setting number(const char *key, const char *property, int byDefault, int changed)
{
    return {key, property, QVariant(byDefault), QVariant(changed), QByteArray::number(changed)};
}

// The changed text contains non-ASCII letters, so a wrong encoding on the way to the file or back
// shows up. The expected bytes are the same text in UTF-8 inside JSON quotes.
Setting text(const char *key, const char *property, const QString &byDefault)
{
    return {key, property, QVariant(byDefault), QVariant(QStringLiteral("\u00e9t\u00e9")),
            QByteArray("\"\xc3\xa9t\xc3\xa9\"")};
}

const QList<Setting> &settingTable()
{
    // Built at the first call and shared afterwards. A new writable property needs a row here, or
    // tableCoversEveryProperty fails; the order of rows is free, since that test sorts the names.
    static const QList<Setting> all = {
        flag("notification.enable", "notificationEnable", true),
        flag("notification.showName", "notificationShowName", true),
        flag("notification.private.showText", "notificationPrivateShowText", true),
        flag("notification.private.sound", "notificationPrivateSound", true),
        flag("notification.private.hidden.showText", "notificationPrivateHiddenShowText", true),
        flag("notification.private.hidden.sound", "notificationPrivateHiddenSound", true),
        flag("notification.group.showText", "notificationGroupShowText", true),
        flag("notification.group.sound", "notificationGroupSound", true),
        flag("notification.group.hidden.showText", "notificationGroupHiddenShowText", true),
        flag("notification.group.hidden.sound", "notificationGroupHiddenSound", true),
        flag("notification.call.sound", "notificationCallSound", true),
        flag("notification.call.hidden.sound", "notificationCallHiddenSound", true),
        flag("security.touchId", "securityTouchId", true),
        number("security.autolock", "securityAutolock", -1, 5),
        number("security.autologout", "securityAutologout", -1, 10),
        flag("security.invisibleMode", "securityInvisibleMode", false),
        flag("security.saveAutoDelete", "securitySaveAutoDelete", true),
        flag("security.blurBackground", "securityBlurBackground", false),
        flag("appearance.darkMode", "appearanceDarkMode", true),
        flag("appearance.fontSize", "appearanceFontSize", true),
        text("language", "language", QString()),
        flag("develop.showInactiveControls", "developShowInactiveControls", false),
        flag("develop.debug", "developDebug", false),
        text("deviceInfo", "deviceInfo", QString()),
        number("appWindow.geometry.x", "appWindowGeometryX", 0, -20),
        number("appWindow.geometry.y", "appWindowGeometryY", 0, 30),
        number("appWindow.geometry.width", "appWindowGeometryWidth", 0, 800),
        number("appWindow.geometry.height", "appWindowGeometryHeight", 0, 600),
        flag("appWindow.fullscreen", "appWindowFullscreen", false),
        number("appWindow.splitView.left", "appWindowSplitViewLeft", 0, 320),
        number("loadingManager.maxLoadingsCount", "loadingManagerMaxLoadingsCount", 3, 5),
        number("notification.soundInterval", "notificationSoundInterval", 150, 400),
        number("contacts.sortOrder", "contactsSortOrder", 0, 1),
        text("hide.password.value", "hidePasswordValue", QString()),
        number("hide.password.strength", "hidePasswordStrength", 0, 2),
        {"emoji.recent", "emojiRecent", QVariant(QVariantList()),
         QVariant(QVariantList {QStringLiteral("\u2764")}), QByteArray("[\"\xe2\x9d\xa4\"]")},
        text("ws.lastMessageId", "wsLastMessageId", QStringLiteral("0:0")),
        flag("application.autoUpdate", "applicationAutoUpdate", false),
        flag("application.readyToUpdate", "applicationReadyToUpdate", false),
        flag("notifications.showPermissionWarning", "notificationsShowPermissionWarning", false),
        flag("notifications.permissionWasGranted", "notificationsPermissionWasGranted", true),
    };
    return all;
}

// Column names and types must stay in step with the QFETCH lines of both tests that use these
// rows. Each row is named after its key, so a failure report shows which setting broke.
void addSettingRows()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("changed");
    QTest::addColumn<QByteArray>("onDisk");
    for (const Setting &setting : settingTable())
        QTest::newRow(setting.key)
            << QString::fromLatin1(setting.key) << QByteArray(setting.property)
            << setting.defaultValue << setting.changed << setting.onDisk;
}

// A spy on the change signal of every stored property of the settings (the read-only ones
// are worked out from them).
struct AllSignals
{
    explicit AllSignals(AppSettings *settings)
    {
        const QMetaObject &meta = AppSettings::staticMetaObject;
        // Starting at propertyOffset() leaves out properties inherited from QObject, such as
        // objectName.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            if (meta.property(i).isWritable())
                spies.emplace_back(
                    meta.property(i).name(),
                    std::make_unique<QSignalSpy>(settings, meta.property(i).notifySignal()));
    }

    // The properties whose signal went out, with the values they carried.
    QVariantMap emitted() const
    {
        // A signal that went out several times leaves one entry with its last value, so this tells
        // which properties signalled but not how often. Keys come out sorted.
        QVariantMap result;
        for (const auto &[name, spy] : spies) {
            for (const QList<QVariant> &arguments : *spy)
                result.insert(QString::fromLatin1(name), arguments.value(0));
        }
        return result;
    }

    // The spies are held by pointer because a QSignalSpy can't be moved when the vector grows. The
    // names point into the static meta-object, so they stay valid without a copy.
    std::vector<std::pair<const char *, std::unique_ptr<QSignalSpy>>> spies;
};

} // namespace

// Tests that don't look at the disk give the configuration a path that doesn't exist, so it starts
// with no stored value and the defaults show through.
class AppSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKey_data() { addSettingRows(); }

    // Each key: its default with no file, one change signal per real change, the value under
    // the nested path of the file after sync (the only value there), and the value read back
    // after a restart.
    void everyKey()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, changed);
        QFETCH(QByteArray, onDisk);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("appsettings.json"));
        const QMetaProperty meta = propertyNamed(property.constData());
        QVERIFY(meta.isValid());
        QVERIFY(meta.isWritable());
        QCOMPARE(meta.notifySignal().name(), property + "Changed");
        {
            // The inner scope destroys the settings and then the configuration before Python opens
            // the file. No explicit save is requested, so the value must have reached the disk by
            // then.
            dwel::config::JsonConfig config(path);
            AppSettings settings(&config);
            QCOMPARE(meta.read(&settings), defaultValue);
            QSignalSpy spy(&settings, meta.notifySignal());
            QVERIFY(meta.write(&settings, changed));
            // Writing the same value again has to succeed without a second signal, hence the count
            // of 1 below.
            QVERIFY(meta.write(&settings, changed));
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0), changed);
            QCOMPARE(meta.read(&settings), changed);
        }
        // The whole file: the value under its key and nothing else.
        QCOMPARE(pythonLeaves(path), "{\"" + key.toUtf8() + "\": " + onDisk + "}");
        // A fresh configuration on the same path plays the restart; nothing is carried over in
        // memory.
        dwel::config::JsonConfig config(path);
        AppSettings settings(&config);
        QCOMPARE(meta.read(&settings), changed);
    }

    // The table above holds every stored property of the settings once, each under a key of
    // its own.
    void tableCoversEveryProperty()
    {
        const QMetaObject &meta = AppSettings::staticMetaObject;
        QStringList declared;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            if (meta.property(i).isWritable())
                declared.append(QString::fromLatin1(meta.property(i).name()));
        QStringList listed;
        QSet<QString> keys;
        for (const Setting &setting : settingTable()) {
            listed.append(QString::fromLatin1(setting.property));
            keys.insert(QString::fromLatin1(setting.key));
        }
        // Sorting makes the comparison independent of declaration order but keeps duplicates, so a
        // missing, extra or repeated row makes the lists differ.
        declared.sort();
        listed.sort();
        QCOMPARE(listed, declared);
        // The set drops repeated keys, so two properties sharing one key make it smaller than the
        // list.
        QCOMPARE(keys.size(), listed.size());
    }

    void ownKeyOnly_data() { addSettingRows(); }

    // A property writes its own key and nothing else, and its key reaches that property and no
    // other: every change signal and every property are looked at, so a property bound to a
    // neighbour's key fails here in whichever direction the binding slipped.
    void ownKeyOnly()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, changed);
        const QMetaProperty meta = propertyNamed(property.constData());
        QVERIFY(meta.isValid());
        // Shared by both directions of the test. A failing check in here returns only from the
        // lambda, so the caller has to ask whether the test has already failed.
        const auto onlyThisOneChanged = [&](AppSettings &settings, const AllSignals &spies) {
            QCOMPARE(spies.emitted().keys(), QStringList {QString::fromLatin1(property)});
            // Safe to take the first entry only after the key list was found to hold exactly one
            // name, as first() needs a non-empty map.
            QCOMPARE(spies.emitted().first(), changed);
            for (const Setting &other : settingTable()) {
                // Compares the text of the names, since one side is a QByteArray.
                const bool own = property == other.property;
                QVERIFY2(propertyNamed(other.property).read(&settings)
                             == (own ? changed : other.defaultValue),
                         other.property);
            }
        };
        {
            // First direction: the property is written, and the value must turn up under its key.
            dwel::config::JsonConfig config(QStringLiteral("/nonexistent/appsettings.json"));
            AppSettings settings(&config);
            AllSignals spies(&settings);
            QVERIFY(meta.write(&settings, changed));
            QCOMPARE(config.value(key), changed);
            onlyThisOneChanged(settings, spies);
        }
        // Without this the second half would still run after a failed check inside the lambda and
        // blur the report.
        if (QTest::currentTestFailed())
            return;
        // Second direction: the key is written, and the property must follow. New objects are
        // needed because the old configuration already holds the changed value, so writing it
        // again would be no change.
        dwel::config::JsonConfig config(QStringLiteral("/nonexistent/appsettings.json"));
        AppSettings settings(&config);
        AllSignals spies(&settings);
        config.setValue(key, changed);
        onlyThisOneChanged(settings, spies);
    }

    void writingTheDefaultIntoAnAbsentKeyStoresIt()
    {
        dwel::config::JsonConfig config(QStringLiteral("/nonexistent/appsettings.json"));
        AppSettings settings(&config);
        QSignalSpy spy(&settings, &AppSettings::loadingManagerMaxLoadingsCountChanged);
        // The getter already returns 3 here, as that is the default, yet the key is absent.
        // Comparing the new value only with the getter's result would skip this write; it must be
        // stored and signalled once.
        settings.setLoadingManagerMaxLoadingsCount(3);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 3);
        QCOMPARE(config.value(QStringLiteral("loadingManager.maxLoadingsCount")).toInt(), 3);
    }

    void writesUnderTheKeyReachTheSignals()
    {
        dwel::config::JsonConfig config(QStringLiteral("/nonexistent/appsettings.json"));
        AppSettings settings(&config);
        QSignalSpy language(&settings, &AppSettings::languageChanged);
        // Stands for a property that has nothing to do with the keys written first.
        QSignalSpy any(&settings, &AppSettings::notificationEnableChanged);
        config.setValue(QStringLiteral("language"), QStringLiteral("ru"));
        QCOMPARE(language.count(), 1);
        QCOMPARE(language.at(0).at(0).toString(), QStringLiteral("ru"));
        // No property in the table is bound to this key, so neither spy may move.
        config.setValue(QStringLiteral("mode"), QStringLiteral("master"));
        QCOMPARE(language.count(), 1);
        QCOMPARE(any.count(), 0);
        // A number under a flag's key is converted for the signal as for reading.
        config.setValue(QStringLiteral("notification.enable"), 0);
        QCOMPARE(any.count(), 1);
        QCOMPARE(any.at(0).at(0).toBool(), false);
    }

    // The two names differ by one letter but are separate objects in the file. Each is compared
    // whole, so a value that landed in the neighbouring object would fail the test.
    void separateTopLevelObjects()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("appsettings.json"));
        {
            dwel::config::JsonConfig config(path);
            AppSettings settings(&config);
            settings.setNotificationEnable(false);
            settings.setNotificationsShowPermissionWarning(true);
        }
        QCOMPARE(pythonSetting(path, QStringLiteral("notification")),
                 QByteArray(R"({"enable": false})"));
        QCOMPARE(pythonSetting(path, QStringLiteral("notifications")),
                 QByteArray(R"({"showPermissionWarning": true})"));
    }

    void swappingConfigSignalsNothing()
    {
        dwel::config::JsonConfig first(QStringLiteral("/nonexistent/a.json"));
        dwel::config::JsonConfig second(QStringLiteral("/nonexistent/b.json"));
        // Stored before the settings see this configuration, so that the swap changes the value
        // read from the default true to false.
        second.setValue(QStringLiteral("appearance.darkMode"), false);
        AppSettings settings(&first);
        QSignalSpy spy(&settings, &AppSettings::appearanceDarkModeChanged);
        // A null configuration is ignored, and the current one stays in place.
        settings.setConfig(nullptr);
        QCOMPARE(settings.config(), &first);
        settings.setConfig(&second);
        // The new value is visible at once although the swap itself sends no change signal; code
        // that relies on the signal must read again after a swap.
        QCOMPARE(settings.appearanceDarkMode(), false);
        QCOMPARE(spy.count(), 0);
        // The settings must have let go of the first configuration: this write stores a value
        // under a key that was absent there, and still nothing is signalled.
        first.setValue(QStringLiteral("appearance.darkMode"), true);
        QCOMPARE(spy.count(), 0);
        // A real change from false to true in the current configuration, so exactly one signal
        // follows.
        second.setValue(QStringLiteral("appearance.darkMode"), true);
        QCOMPARE(spy.count(), 1);
    }

    void withoutConfigReadsDefaultsAndDropsWrites()
    {
        AppSettings settings;
        QSignalSpy spy(&settings, &AppSettings::notificationSoundIntervalChanged);
        QCOMPARE(settings.notificationSoundInterval(), 150);
        // With nowhere to store it, the 10 is dropped without a signal, and the getter keeps
        // returning the default of 150.
        settings.setNotificationSoundInterval(10);
        QCOMPARE(settings.notificationSoundInterval(), 150);
        QCOMPARE(spy.count(), 0);
    }

    // The settings don't own their configuration, so it may go away first. They must notice this
    // and fall back to defaults instead of following a dangling pointer.
    void configDestroyedBeforeSettings()
    {
        AppSettings settings;
        {
            auto config = std::make_unique<dwel::config::JsonConfig>(
                QStringLiteral("/nonexistent/appsettings.json"));
            config->setValue(QStringLiteral("security.autolock"), 5);
            // Only a raw pointer is handed over; the unique_ptr keeps ownership and deletes the
            // configuration at the end of the scope.
            settings.setConfig(config.get());
            QCOMPARE(settings.securityAutolock(), 5);
        }
        // The stored 5 went with the configuration, so the default of -1 is back.
        QCOMPARE(settings.securityAutolock(), -1);
    }
};

VORLANE_TEST_MAIN(AppSettingsTest)
#include "AppSettingsTest.moc"
