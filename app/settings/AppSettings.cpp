#include "app/settings/AppSettings.h"

#include <QLoggingCategory>

#include <type_traits>

Q_LOGGING_CATEGORY(lcAppSettings, "appsettings")

namespace {

// The setters' parameter: scalars by value, the rest by const reference.
template<typename T>
using In = std::conditional_t<std::is_scalar_v<T>, T, const T &>;

} // namespace

// Every setting: property type, getter, setter, key in the file, default. A default keeps its own
// type, converted on reading like a stored value (the 14 under "appearance.fontSize" reads as
// true), and "emoji.recent" has none. The getters, the setters and the change dispatch are all
// made from this list, so a property meets its key by name, never by position.
#define VORLANE_APP_SETTINGS(X) \
    X(bool, notificationEnable, setNotificationEnable, "notification.enable", true) \
    X(bool, notificationShowName, setNotificationShowName, "notification.showName", true) \
    X(bool, notificationPrivateShowText, setNotificationPrivateShowText, \
      "notification.private.showText", true) \
    X(bool, notificationPrivateSound, setNotificationPrivateSound, "notification.private.sound", \
      true) \
    X(bool, notificationPrivateHiddenShowText, setNotificationPrivateHiddenShowText, \
      "notification.private.hidden.showText", true) \
    X(bool, notificationPrivateHiddenSound, setNotificationPrivateHiddenSound, \
      "notification.private.hidden.sound", true) \
    X(bool, notificationGroupShowText, setNotificationGroupShowText, \
      "notification.group.showText", true) \
    X(bool, notificationGroupSound, setNotificationGroupSound, "notification.group.sound", true) \
    X(bool, notificationGroupHiddenShowText, setNotificationGroupHiddenShowText, \
      "notification.group.hidden.showText", true) \
    X(bool, notificationGroupHiddenSound, setNotificationGroupHiddenSound, \
      "notification.group.hidden.sound", true) \
    X(bool, notificationCallSound, setNotificationCallSound, "notification.call.sound", true) \
    X(bool, notificationCallHiddenSound, setNotificationCallHiddenSound, \
      "notification.call.hidden.sound", true) \
    X(bool, securityTouchId, setSecurityTouchId, "security.touchId", true) \
    X(int, securityAutolock, setSecurityAutolock, "security.autolock", -1) \
    X(int, securityAutologout, setSecurityAutologout, "security.autologout", -1) \
    X(bool, securityInvisibleMode, setSecurityInvisibleMode, "security.invisibleMode", false) \
    X(bool, securitySaveAutoDelete, setSecuritySaveAutoDelete, "security.saveAutoDelete", true) \
    X(bool, securityBlurBackground, setSecurityBlurBackground, "security.blurBackground", false) \
    X(bool, appearanceDarkMode, setAppearanceDarkMode, "appearance.darkMode", true) \
    X(bool, appearanceFontSize, setAppearanceFontSize, "appearance.fontSize", 14) \
    X(QString, language, setLanguage, "language", QString()) \
    X(bool, developShowInactiveControls, setDevelopShowInactiveControls, \
      "develop.showInactiveControls", false) \
    X(bool, developDebug, setDevelopDebug, "develop.debug", false) \
    X(QString, deviceInfo, setDeviceInfo, "deviceInfo", QString()) \
    X(int, appWindowGeometryX, setAppWindowGeometryX, "appWindow.geometry.x", 0) \
    X(int, appWindowGeometryY, setAppWindowGeometryY, "appWindow.geometry.y", 0) \
    X(int, appWindowGeometryWidth, setAppWindowGeometryWidth, "appWindow.geometry.width", 0) \
    X(int, appWindowGeometryHeight, setAppWindowGeometryHeight, "appWindow.geometry.height", 0) \
    X(bool, appWindowFullscreen, setAppWindowFullscreen, "appWindow.fullscreen", false) \
    X(int, appWindowSplitViewLeft, setAppWindowSplitViewLeft, "appWindow.splitView.left", 0) \
    X(int, loadingManagerMaxLoadingsCount, setLoadingManagerMaxLoadingsCount, \
      "loadingManager.maxLoadingsCount", 3) \
    X(int, notificationSoundInterval, setNotificationSoundInterval, "notification.soundInterval", \
      150) \
    X(int, contactsSortOrder, setContactsSortOrder, "contacts.sortOrder", 0) \
    X(QString, hidePasswordValue, setHidePasswordValue, "hide.password.value", QString()) \
    X(int, hidePasswordStrength, setHidePasswordStrength, "hide.password.strength", 0) \
    X(QVariantList, emojiRecent, setEmojiRecent, "emoji.recent", QVariant()) \
    X(QString, wsLastMessageId, setWsLastMessageId, "ws.lastMessageId", QStringLiteral("0:0")) \
    X(bool, applicationAutoUpdate, setApplicationAutoUpdate, "application.autoUpdate", false) \
    X(bool, applicationReadyToUpdate, setApplicationReadyToUpdate, "application.readyToUpdate", \
      false) \
    X(bool, notificationsShowPermissionWarning, setNotificationsShowPermissionWarning, \
      "notifications.showPermissionWarning", false) \
    X(bool, notificationsPermissionWasGranted, setNotificationsPermissionWasGranted, \
      "notifications.permissionWasGranted", true)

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

QVariant AppSettings::read(const char *key, const QVariant &defaultValue) const
{
    return m_config ? m_config->value(QString::fromLatin1(key), defaultValue) : defaultValue;
}

void AppSettings::write(const char *key, const QVariant &value)
{
    if (!m_config) {
        qCWarning(lcAppSettings) << "write"
                                 << "No configuration for" << key;
        return;
    }
    m_config->setValue(QString::fromLatin1(key), value);
}

// Values of another type go through the standard variant conversion, one that fails gives the
// type's zero value: the same for reading and for the change signals.
#define VORLANE_APP_SETTING_ACCESSORS(type, getter, setter, storedKey, byDefault) \
    type AppSettings::getter() const \
    { \
        return read(storedKey, QVariant(byDefault)).value<type>(); \
    } \
    void AppSettings::setter(In<type> value) \
    { \
        write(storedKey, QVariant::fromValue(value)); \
    }

VORLANE_APP_SETTINGS(VORLANE_APP_SETTING_ACCESSORS)

#define VORLANE_APP_SETTING_DISPATCH(type, getter, setter, storedKey, byDefault) \
    if (key == QLatin1String(storedKey)) { \
        emit getter##Changed(value.value<type>()); \
        return; \
    }

void AppSettings::valueChanged(const QString &key, const QVariant &value)
{
    if (key == QLatin1String("hide.password.value"))
        emit hasHidePasswordChanged();
    VORLANE_APP_SETTINGS(VORLANE_APP_SETTING_DISPATCH)
}

#undef VORLANE_APP_SETTING_DISPATCH
#undef VORLANE_APP_SETTING_ACCESSORS
#undef VORLANE_APP_SETTINGS
