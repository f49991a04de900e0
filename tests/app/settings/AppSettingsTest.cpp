#include "app/settings/AppSettings.h"
#include "foundation/config/JsonConfig.h"
#include "support/PythonScript.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QMetaProperty propertyNamed(const char *name)
{
    const QMetaObject &meta = AppSettings::staticMetaObject;
    return meta.property(meta.indexOfProperty(name));
}

// The value under a dotted path of the settings file as Python's json module reads it.
QByteArray pythonValue(const QString &path, const QString &key)
{
    const auto result
        = PythonScript::run({QStringLiteral("-c"),
                             QStringLiteral("import json,sys\nv=json.load(open(sys.argv[1]))\n"
                                            "for k in sys.argv[2].split('.'): v=v[k]\n"
                                            "print(json.dumps(v, ensure_ascii=False))"),
                             path, key});
    return result.ok ? result.output.trimmed() : QByteArray("<missing>");
}

} // namespace

class AppSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("changed");
        QTest::addColumn<QByteArray>("onDisk");
        const auto flag = [](const char *key, const char *property, bool byDefault) {
            QTest::newRow(key) << QString::fromLatin1(key) << QByteArray(property)
                               << QVariant(byDefault) << QVariant(!byDefault)
                               << QByteArray(byDefault ? "false" : "true");
        };
        const auto number = [](const char *key, const char *property, int byDefault, int changed) {
            QTest::newRow(key) << QString::fromLatin1(key) << QByteArray(property)
                               << QVariant(byDefault) << QVariant(changed)
                               << QByteArray::number(changed);
        };
        const auto text = [](const char *key, const char *property, const QString &byDefault) {
            QTest::newRow(key) << QString::fromLatin1(key) << QByteArray(property)
                               << QVariant(byDefault) << QVariant(QStringLiteral("\u00e9t\u00e9"))
                               << QByteArray("\"\xc3\xa9t\xc3\xa9\"");
        };
        flag("notification.enable", "notificationEnable", true);
        flag("notification.showName", "notificationShowName", true);
        flag("notification.private.showText", "notificationPrivateShowText", true);
        flag("notification.private.sound", "notificationPrivateSound", true);
        flag("notification.private.hidden.showText", "notificationPrivateHiddenShowText", true);
        flag("notification.private.hidden.sound", "notificationPrivateHiddenSound", true);
        flag("notification.group.showText", "notificationGroupShowText", true);
        flag("notification.group.sound", "notificationGroupSound", true);
        flag("notification.group.hidden.showText", "notificationGroupHiddenShowText", true);
        flag("notification.group.hidden.sound", "notificationGroupHiddenSound", true);
        flag("notification.call.sound", "notificationCallSound", true);
        flag("notification.call.hidden.sound", "notificationCallHiddenSound", true);
        flag("security.touchId", "securityTouchId", true);
        number("security.autolock", "securityAutolock", -1, 5);
        number("security.autologout", "securityAutologout", -1, 10);
        flag("security.invisibleMode", "securityInvisibleMode", false);
        flag("security.saveAutoDelete", "securitySaveAutoDelete", true);
        flag("security.blurBackground", "securityBlurBackground", false);
        flag("appearance.darkMode", "appearanceDarkMode", true);
        flag("appearance.fontSize", "appearanceFontSize", true);
        text("language", "language", QString());
        flag("develop.showInactiveControls", "developShowInactiveControls", false);
        flag("develop.debug", "developDebug", false);
        text("deviceInfo", "deviceInfo", QString());
        number("appWindow.geometry.x", "appWindowGeometryX", 0, -20);
        number("appWindow.geometry.y", "appWindowGeometryY", 0, 30);
        number("appWindow.geometry.width", "appWindowGeometryWidth", 0, 800);
        number("appWindow.geometry.height", "appWindowGeometryHeight", 0, 600);
        flag("appWindow.fullscreen", "appWindowFullscreen", false);
        number("appWindow.splitView.left", "appWindowSplitViewLeft", 0, 320);
        number("loadingManager.maxLoadingsCount", "loadingManagerMaxLoadingsCount", 3, 5);
        number("notification.soundInterval", "notificationSoundInterval", 150, 400);
        number("contacts.sortOrder", "contactsSortOrder", 0, 1);
        text("hide.password.value", "hidePasswordValue", QString());
        number("hide.password.strength", "hidePasswordStrength", 0, 2);
        QTest::newRow("emoji.recent")
            << QStringLiteral("emoji.recent") << QByteArray("emojiRecent")
            << QVariant(QVariantList()) << QVariant(QVariantList {QStringLiteral("\u2764")})
            << QByteArray("[\"\xe2\x9d\xa4\"]");
        text("ws.lastMessageId", "wsLastMessageId", QStringLiteral("0:0"));
        flag("application.autoUpdate", "applicationAutoUpdate", false);
        flag("application.readyToUpdate", "applicationReadyToUpdate", false);
        flag("notifications.showPermissionWarning", "notificationsShowPermissionWarning", false);
        flag("notifications.permissionWasGranted", "notificationsPermissionWasGranted", true);
    }

    // Each key: its default with no file, one change signal per real change, the value under
    // the nested path of the file after sync, and the value read back after a restart.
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
            dwel::config::JsonConfig config(path);
            AppSettings settings(&config);
            QCOMPARE(meta.read(&settings), defaultValue);
            QSignalSpy spy(&settings, meta.notifySignal());
            QVERIFY(meta.write(&settings, changed));
            QVERIFY(meta.write(&settings, changed));
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0), changed);
            QCOMPARE(meta.read(&settings), changed);
        }
        QCOMPARE(pythonValue(path, key), onDisk);
        dwel::config::JsonConfig config(path);
        AppSettings settings(&config);
        QCOMPARE(meta.read(&settings), changed);
    }

    void writingTheDefaultIntoAnAbsentKeyStoresIt()
    {
        dwel::config::JsonConfig config(QStringLiteral("/nonexistent/appsettings.json"));
        AppSettings settings(&config);
        QSignalSpy spy(&settings, &AppSettings::loadingManagerMaxLoadingsCountChanged);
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
        QSignalSpy any(&settings, &AppSettings::notificationEnableChanged);
        config.setValue(QStringLiteral("language"), QStringLiteral("ru"));
        QCOMPARE(language.count(), 1);
        QCOMPARE(language.at(0).at(0).toString(), QStringLiteral("ru"));
        config.setValue(QStringLiteral("mode"), QStringLiteral("master"));
        QCOMPARE(language.count(), 1);
        QCOMPARE(any.count(), 0);
        // A number under a flag's key is converted for the signal as for reading.
        config.setValue(QStringLiteral("notification.enable"), 0);
        QCOMPARE(any.count(), 1);
        QCOMPARE(any.at(0).at(0).toBool(), false);
    }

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
        QCOMPARE(pythonValue(path, QStringLiteral("notification")),
                 QByteArray(R"({"enable": false})"));
        QCOMPARE(pythonValue(path, QStringLiteral("notifications")),
                 QByteArray(R"({"showPermissionWarning": true})"));
    }

    void swappingConfigSignalsNothing()
    {
        dwel::config::JsonConfig first(QStringLiteral("/nonexistent/a.json"));
        dwel::config::JsonConfig second(QStringLiteral("/nonexistent/b.json"));
        second.setValue(QStringLiteral("appearance.darkMode"), false);
        AppSettings settings(&first);
        QSignalSpy spy(&settings, &AppSettings::appearanceDarkModeChanged);
        settings.setConfig(nullptr);
        QCOMPARE(settings.config(), &first);
        settings.setConfig(&second);
        QCOMPARE(settings.appearanceDarkMode(), false);
        QCOMPARE(spy.count(), 0);
        first.setValue(QStringLiteral("appearance.darkMode"), true);
        QCOMPARE(spy.count(), 0);
        second.setValue(QStringLiteral("appearance.darkMode"), true);
        QCOMPARE(spy.count(), 1);
    }

    void withoutConfigReadsDefaultsAndDropsWrites()
    {
        AppSettings settings;
        QSignalSpy spy(&settings, &AppSettings::notificationSoundIntervalChanged);
        QCOMPARE(settings.notificationSoundInterval(), 150);
        settings.setNotificationSoundInterval(10);
        QCOMPARE(settings.notificationSoundInterval(), 150);
        QCOMPARE(spy.count(), 0);
    }

    void configDestroyedBeforeSettings()
    {
        AppSettings settings;
        {
            auto config = std::make_unique<dwel::config::JsonConfig>(
                QStringLiteral("/nonexistent/appsettings.json"));
            config->setValue(QStringLiteral("security.autolock"), 5);
            settings.setConfig(config.get());
            QCOMPARE(settings.securityAutolock(), 5);
        }
        QCOMPARE(settings.securityAutolock(), -1);
    }
};

QTEST_GUILESS_MAIN(AppSettingsTest)
#include "AppSettingsTest.moc"
