#include "app/settings/AppSettings.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QMetaProperty>

Q_LOGGING_CATEGORY(lcAppSettings, "appsettings")

namespace {

struct Key
{
    const char *name;
    QVariant defaultValue;
};

// In property order: row i is the property at offset i of the meta-object.
const Key kKeys[] = {
    {"notification.enable", QVariant(true)},
    {"notification.showName", QVariant(true)},
    {"notification.private.showText", QVariant(true)},
    {"notification.private.sound", QVariant(true)},
    {"notification.private.hidden.showText", QVariant(true)},
    {"notification.private.hidden.sound", QVariant(true)},
    {"notification.group.showText", QVariant(true)},
    {"notification.group.sound", QVariant(true)},
    {"notification.group.hidden.showText", QVariant(true)},
    {"notification.group.hidden.sound", QVariant(true)},
    {"notification.call.sound", QVariant(true)},
    {"notification.call.hidden.sound", QVariant(true)},
    {"security.touchId", QVariant(true)},
    {"security.autolock", QVariant(-1)},
    {"security.autologout", QVariant(-1)},
    {"security.invisibleMode", QVariant(false)},
    {"security.saveAutoDelete", QVariant(true)},
    {"security.blurBackground", QVariant(false)},
    {"appearance.darkMode", QVariant(true)},
    {"appearance.fontSize", QVariant(14)},
    {"language", QVariant(QString())},
    {"develop.showInactiveControls", QVariant(false)},
    {"develop.debug", QVariant(false)},
    {"deviceInfo", QVariant(QString())},
    {"appWindow.geometry.x", QVariant(0)},
    {"appWindow.geometry.y", QVariant(0)},
    {"appWindow.geometry.width", QVariant(0)},
    {"appWindow.geometry.height", QVariant(0)},
    {"appWindow.fullscreen", QVariant(false)},
    {"appWindow.splitView.left", QVariant(0)},
    {"loadingManager.maxLoadingsCount", QVariant(3)},
    {"notification.soundInterval", QVariant(150)},
    {"contacts.sortOrder", QVariant(0)},
    {"hide.password.value", QVariant(QString())},
    {"hide.password.strength", QVariant(0)},
    {"emoji.recent", QVariant()},
    {"ws.lastMessageId", QVariant(QStringLiteral("0:0"))},
    {"application.autoUpdate", QVariant(false)},
    {"application.readyToUpdate", QVariant(false)},
    {"notifications.showPermissionWarning", QVariant(false)},
    {"notifications.permissionWasGranted", QVariant(true)},
};
constexpr int kKeyCount = int(sizeof(kKeys) / sizeof(kKeys[0]));

} // namespace

AppSettings::AppSettings() = default;

AppSettings::AppSettings(dwel::config::Config *config)
{
    setConfig(config);
}

void AppSettings::setConfig(dwel::config::Config *config)
{
    if (!config)
        return;
    if (m_config)
        disconnect(m_config, &dwel::config::Config::valueChanged, this, &AppSettings::valueChanged);
    m_config = config;
    connect(m_config, &dwel::config::Config::valueChanged, this, &AppSettings::valueChanged);
}

QVariant AppSettings::read(int index) const
{
    const Key &key = kKeys[index];
    return m_config ? m_config->value(QString::fromLatin1(key.name), key.defaultValue)
                    : key.defaultValue;
}

void AppSettings::write(int index, const QVariant &value)
{
    if (!m_config) {
        qCWarning(lcAppSettings) << "write"
                                 << "No configuration for" << kKeys[index].name;
        return;
    }
    m_config->setValue(QString::fromLatin1(kKeys[index].name), value);
}

void AppSettings::valueChanged(const QString &key, const QVariant &value)
{
    for (int i = 0; i < kKeyCount; ++i) {
        if (key != QLatin1String(kKeys[i].name))
            continue;
        const QMetaProperty property
            = staticMetaObject.property(staticMetaObject.propertyOffset() + i);
        QVariant converted = value;
        if (!converted.convert(property.metaType()))
            converted = QVariant(property.metaType());
        property.notifySignal().invoke(
            this, Qt::DirectConnection,
            QGenericArgument(property.metaType().name(), converted.constData()));
        return;
    }
}

bool AppSettings::notificationEnable() const
{
    return read(0).toBool();
}

void AppSettings::setNotificationEnable(bool value)
{
    write(0, QVariant::fromValue(value));
}

bool AppSettings::notificationShowName() const
{
    return read(1).toBool();
}

void AppSettings::setNotificationShowName(bool value)
{
    write(1, QVariant::fromValue(value));
}

bool AppSettings::notificationPrivateShowText() const
{
    return read(2).toBool();
}

void AppSettings::setNotificationPrivateShowText(bool value)
{
    write(2, QVariant::fromValue(value));
}

bool AppSettings::notificationPrivateSound() const
{
    return read(3).toBool();
}

void AppSettings::setNotificationPrivateSound(bool value)
{
    write(3, QVariant::fromValue(value));
}

bool AppSettings::notificationPrivateHiddenShowText() const
{
    return read(4).toBool();
}

void AppSettings::setNotificationPrivateHiddenShowText(bool value)
{
    write(4, QVariant::fromValue(value));
}

bool AppSettings::notificationPrivateHiddenSound() const
{
    return read(5).toBool();
}

void AppSettings::setNotificationPrivateHiddenSound(bool value)
{
    write(5, QVariant::fromValue(value));
}

bool AppSettings::notificationGroupShowText() const
{
    return read(6).toBool();
}

void AppSettings::setNotificationGroupShowText(bool value)
{
    write(6, QVariant::fromValue(value));
}

bool AppSettings::notificationGroupSound() const
{
    return read(7).toBool();
}

void AppSettings::setNotificationGroupSound(bool value)
{
    write(7, QVariant::fromValue(value));
}

bool AppSettings::notificationGroupHiddenShowText() const
{
    return read(8).toBool();
}

void AppSettings::setNotificationGroupHiddenShowText(bool value)
{
    write(8, QVariant::fromValue(value));
}

bool AppSettings::notificationGroupHiddenSound() const
{
    return read(9).toBool();
}

void AppSettings::setNotificationGroupHiddenSound(bool value)
{
    write(9, QVariant::fromValue(value));
}

bool AppSettings::notificationCallSound() const
{
    return read(10).toBool();
}

void AppSettings::setNotificationCallSound(bool value)
{
    write(10, QVariant::fromValue(value));
}

bool AppSettings::notificationCallHiddenSound() const
{
    return read(11).toBool();
}

void AppSettings::setNotificationCallHiddenSound(bool value)
{
    write(11, QVariant::fromValue(value));
}

bool AppSettings::securityTouchId() const
{
    return read(12).toBool();
}

void AppSettings::setSecurityTouchId(bool value)
{
    write(12, QVariant::fromValue(value));
}

int AppSettings::securityAutolock() const
{
    return read(13).toInt();
}

void AppSettings::setSecurityAutolock(int value)
{
    write(13, QVariant::fromValue(value));
}

int AppSettings::securityAutologout() const
{
    return read(14).toInt();
}

void AppSettings::setSecurityAutologout(int value)
{
    write(14, QVariant::fromValue(value));
}

bool AppSettings::securityInvisibleMode() const
{
    return read(15).toBool();
}

void AppSettings::setSecurityInvisibleMode(bool value)
{
    write(15, QVariant::fromValue(value));
}

bool AppSettings::securitySaveAutoDelete() const
{
    return read(16).toBool();
}

void AppSettings::setSecuritySaveAutoDelete(bool value)
{
    write(16, QVariant::fromValue(value));
}

bool AppSettings::securityBlurBackground() const
{
    return read(17).toBool();
}

void AppSettings::setSecurityBlurBackground(bool value)
{
    write(17, QVariant::fromValue(value));
}

bool AppSettings::appearanceDarkMode() const
{
    return read(18).toBool();
}

void AppSettings::setAppearanceDarkMode(bool value)
{
    write(18, QVariant::fromValue(value));
}

bool AppSettings::appearanceFontSize() const
{
    return read(19).toBool();
}

void AppSettings::setAppearanceFontSize(bool value)
{
    write(19, QVariant::fromValue(value));
}

QString AppSettings::language() const
{
    return read(20).toString();
}

void AppSettings::setLanguage(const QString &value)
{
    write(20, QVariant::fromValue(value));
}

bool AppSettings::developShowInactiveControls() const
{
    return read(21).toBool();
}

void AppSettings::setDevelopShowInactiveControls(bool value)
{
    write(21, QVariant::fromValue(value));
}

bool AppSettings::developDebug() const
{
    return read(22).toBool();
}

void AppSettings::setDevelopDebug(bool value)
{
    write(22, QVariant::fromValue(value));
}

QString AppSettings::deviceInfo() const
{
    return read(23).toString();
}

void AppSettings::setDeviceInfo(const QString &value)
{
    write(23, QVariant::fromValue(value));
}

int AppSettings::appWindowGeometryX() const
{
    return read(24).toInt();
}

void AppSettings::setAppWindowGeometryX(int value)
{
    write(24, QVariant::fromValue(value));
}

int AppSettings::appWindowGeometryY() const
{
    return read(25).toInt();
}

void AppSettings::setAppWindowGeometryY(int value)
{
    write(25, QVariant::fromValue(value));
}

int AppSettings::appWindowGeometryWidth() const
{
    return read(26).toInt();
}

void AppSettings::setAppWindowGeometryWidth(int value)
{
    write(26, QVariant::fromValue(value));
}

int AppSettings::appWindowGeometryHeight() const
{
    return read(27).toInt();
}

void AppSettings::setAppWindowGeometryHeight(int value)
{
    write(27, QVariant::fromValue(value));
}

bool AppSettings::appWindowFullscreen() const
{
    return read(28).toBool();
}

void AppSettings::setAppWindowFullscreen(bool value)
{
    write(28, QVariant::fromValue(value));
}

int AppSettings::appWindowSplitViewLeft() const
{
    return read(29).toInt();
}

void AppSettings::setAppWindowSplitViewLeft(int value)
{
    write(29, QVariant::fromValue(value));
}

int AppSettings::loadingManagerMaxLoadingsCount() const
{
    return read(30).toInt();
}

void AppSettings::setLoadingManagerMaxLoadingsCount(int value)
{
    write(30, QVariant::fromValue(value));
}

int AppSettings::notificationSoundInterval() const
{
    return read(31).toInt();
}

void AppSettings::setNotificationSoundInterval(int value)
{
    write(31, QVariant::fromValue(value));
}

int AppSettings::contactsSortOrder() const
{
    return read(32).toInt();
}

void AppSettings::setContactsSortOrder(int value)
{
    write(32, QVariant::fromValue(value));
}

QString AppSettings::hidePasswordValue() const
{
    return read(33).toString();
}

void AppSettings::setHidePasswordValue(const QString &value)
{
    write(33, QVariant::fromValue(value));
}

int AppSettings::hidePasswordStrength() const
{
    return read(34).toInt();
}

void AppSettings::setHidePasswordStrength(int value)
{
    write(34, QVariant::fromValue(value));
}

QVariantList AppSettings::emojiRecent() const
{
    return read(35).toList();
}

void AppSettings::setEmojiRecent(const QVariantList &value)
{
    write(35, QVariant::fromValue(value));
}

QString AppSettings::wsLastMessageId() const
{
    return read(36).toString();
}

void AppSettings::setWsLastMessageId(const QString &value)
{
    write(36, QVariant::fromValue(value));
}

bool AppSettings::applicationAutoUpdate() const
{
    return read(37).toBool();
}

void AppSettings::setApplicationAutoUpdate(bool value)
{
    write(37, QVariant::fromValue(value));
}

bool AppSettings::applicationReadyToUpdate() const
{
    return read(38).toBool();
}

void AppSettings::setApplicationReadyToUpdate(bool value)
{
    write(38, QVariant::fromValue(value));
}

bool AppSettings::notificationsShowPermissionWarning() const
{
    return read(39).toBool();
}

void AppSettings::setNotificationsShowPermissionWarning(bool value)
{
    write(39, QVariant::fromValue(value));
}

bool AppSettings::notificationsPermissionWasGranted() const
{
    return read(40).toBool();
}

void AppSettings::setNotificationsPermissionWasGranted(bool value)
{
    write(40, QVariant::fromValue(value));
}
