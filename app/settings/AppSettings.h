#pragma once

#include "foundation/config/Config.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

// The typed face of the application settings ("appsettings.json"): one property per key,
// read and written straight through the configuration object, which it does not own and
// which keeps every value (nothing is cached here). The keys, types and defaults are one table
// in the source file, which binds each property to its key by name: the order of the
// declarations below carries no meaning. Change signals follow the configuration's
// valueChanged(), so a write through this object, through another holder of the
// configuration or directly under the key all reach them; writing an unchanged value emits
// nothing. Without a configuration every property reads its default and writes are dropped
// with a warning. The configuration writes the file when the event loop's turn of a change is
// over, so that a crash loses none (its sync() writes at once).
// GUI thread only.
class AppSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool notificationEnable READ notificationEnable WRITE setNotificationEnable NOTIFY
                   notificationEnableChanged)
    Q_PROPERTY(bool notificationShowName READ notificationShowName WRITE setNotificationShowName
                   NOTIFY notificationShowNameChanged)
    Q_PROPERTY(bool notificationPrivateShowText READ notificationPrivateShowText WRITE
                   setNotificationPrivateShowText NOTIFY notificationPrivateShowTextChanged)
    Q_PROPERTY(bool notificationPrivateSound READ notificationPrivateSound WRITE
                   setNotificationPrivateSound NOTIFY notificationPrivateSoundChanged)
    Q_PROPERTY(
        bool notificationPrivateHiddenShowText READ notificationPrivateHiddenShowText WRITE
            setNotificationPrivateHiddenShowText NOTIFY notificationPrivateHiddenShowTextChanged)
    Q_PROPERTY(bool notificationPrivateHiddenSound READ notificationPrivateHiddenSound WRITE
                   setNotificationPrivateHiddenSound NOTIFY notificationPrivateHiddenSoundChanged)
    Q_PROPERTY(bool notificationGroupShowText READ notificationGroupShowText WRITE
                   setNotificationGroupShowText NOTIFY notificationGroupShowTextChanged)
    Q_PROPERTY(bool notificationGroupSound READ notificationGroupSound WRITE
                   setNotificationGroupSound NOTIFY notificationGroupSoundChanged)
    Q_PROPERTY(bool notificationGroupHiddenShowText READ notificationGroupHiddenShowText WRITE
                   setNotificationGroupHiddenShowText NOTIFY notificationGroupHiddenShowTextChanged)
    Q_PROPERTY(bool notificationGroupHiddenSound READ notificationGroupHiddenSound WRITE
                   setNotificationGroupHiddenSound NOTIFY notificationGroupHiddenSoundChanged)
    Q_PROPERTY(bool notificationCallSound READ notificationCallSound WRITE setNotificationCallSound
                   NOTIFY notificationCallSoundChanged)
    Q_PROPERTY(bool notificationCallHiddenSound READ notificationCallHiddenSound WRITE
                   setNotificationCallHiddenSound NOTIFY notificationCallHiddenSoundChanged)
    Q_PROPERTY(bool securityTouchId READ securityTouchId WRITE setSecurityTouchId NOTIFY
                   securityTouchIdChanged)
    Q_PROPERTY(int securityAutolock READ securityAutolock WRITE setSecurityAutolock NOTIFY
                   securityAutolockChanged)
    Q_PROPERTY(int securityAutologout READ securityAutologout WRITE setSecurityAutologout NOTIFY
                   securityAutologoutChanged)
    Q_PROPERTY(bool securityInvisibleMode READ securityInvisibleMode WRITE setSecurityInvisibleMode
                   NOTIFY securityInvisibleModeChanged)
    Q_PROPERTY(bool securitySaveAutoDelete READ securitySaveAutoDelete WRITE
                   setSecuritySaveAutoDelete NOTIFY securitySaveAutoDeleteChanged)
    Q_PROPERTY(bool securityBlurBackground READ securityBlurBackground WRITE
                   setSecurityBlurBackground NOTIFY securityBlurBackgroundChanged)
    Q_PROPERTY(bool appearanceDarkMode READ appearanceDarkMode WRITE setAppearanceDarkMode NOTIFY
                   appearanceDarkModeChanged)
    Q_PROPERTY(bool appearanceFontSize READ appearanceFontSize WRITE setAppearanceFontSize NOTIFY
                   appearanceFontSizeChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool developShowInactiveControls READ developShowInactiveControls WRITE
                   setDevelopShowInactiveControls NOTIFY developShowInactiveControlsChanged)
    Q_PROPERTY(bool developDebug READ developDebug WRITE setDevelopDebug NOTIFY developDebugChanged)
    Q_PROPERTY(QString deviceInfo READ deviceInfo WRITE setDeviceInfo NOTIFY deviceInfoChanged)
    Q_PROPERTY(int appWindowGeometryX READ appWindowGeometryX WRITE setAppWindowGeometryX NOTIFY
                   appWindowGeometryXChanged)
    Q_PROPERTY(int appWindowGeometryY READ appWindowGeometryY WRITE setAppWindowGeometryY NOTIFY
                   appWindowGeometryYChanged)
    Q_PROPERTY(int appWindowGeometryWidth READ appWindowGeometryWidth WRITE
                   setAppWindowGeometryWidth NOTIFY appWindowGeometryWidthChanged)
    Q_PROPERTY(int appWindowGeometryHeight READ appWindowGeometryHeight WRITE
                   setAppWindowGeometryHeight NOTIFY appWindowGeometryHeightChanged)
    Q_PROPERTY(bool appWindowFullscreen READ appWindowFullscreen WRITE setAppWindowFullscreen NOTIFY
                   appWindowFullscreenChanged)
    Q_PROPERTY(int appWindowSplitViewLeft READ appWindowSplitViewLeft WRITE
                   setAppWindowSplitViewLeft NOTIFY appWindowSplitViewLeftChanged)
    Q_PROPERTY(int loadingManagerMaxLoadingsCount READ loadingManagerMaxLoadingsCount WRITE
                   setLoadingManagerMaxLoadingsCount NOTIFY loadingManagerMaxLoadingsCountChanged)
    Q_PROPERTY(int notificationSoundInterval READ notificationSoundInterval WRITE
                   setNotificationSoundInterval NOTIFY notificationSoundIntervalChanged)
    Q_PROPERTY(int contactsSortOrder READ contactsSortOrder WRITE setContactsSortOrder NOTIFY
                   contactsSortOrderChanged)
    Q_PROPERTY(QString hidePasswordValue READ hidePasswordValue WRITE setHidePasswordValue NOTIFY
                   hidePasswordValueChanged)
    Q_PROPERTY(int hidePasswordStrength READ hidePasswordStrength WRITE setHidePasswordStrength
                   NOTIFY hidePasswordStrengthChanged)
    // Whether a hiding password is set; notified at every change of the stored value.
    Q_PROPERTY(bool hasHidePassword READ hasHidePassword NOTIFY hasHidePasswordChanged)
    Q_PROPERTY(
        QVariantList emojiRecent READ emojiRecent WRITE setEmojiRecent NOTIFY emojiRecentChanged)
    Q_PROPERTY(QString wsLastMessageId READ wsLastMessageId WRITE setWsLastMessageId NOTIFY
                   wsLastMessageIdChanged)
    Q_PROPERTY(bool applicationAutoUpdate READ applicationAutoUpdate WRITE setApplicationAutoUpdate
                   NOTIFY applicationAutoUpdateChanged)
    Q_PROPERTY(bool applicationReadyToUpdate READ applicationReadyToUpdate WRITE
                   setApplicationReadyToUpdate NOTIFY applicationReadyToUpdateChanged)
    Q_PROPERTY(
        bool notificationsShowPermissionWarning READ notificationsShowPermissionWarning WRITE
            setNotificationsShowPermissionWarning NOTIFY notificationsShowPermissionWarningChanged)
    Q_PROPERTY(
        bool notificationsPermissionWasGranted READ notificationsPermissionWasGranted WRITE
            setNotificationsPermissionWasGranted NOTIFY notificationsPermissionWasGrantedChanged)

public:
    AppSettings();
    explicit AppSettings(dwel::config::Config *config);

    dwel::config::Config *config() const { return m_config; }
    // A null configuration is ignored; swapping emits no change signal.
    void setConfig(dwel::config::Config *config);

    bool notificationEnable() const;
    void setNotificationEnable(bool value);
    bool notificationShowName() const;
    void setNotificationShowName(bool value);
    bool notificationPrivateShowText() const;
    void setNotificationPrivateShowText(bool value);
    bool notificationPrivateSound() const;
    void setNotificationPrivateSound(bool value);
    bool notificationPrivateHiddenShowText() const;
    void setNotificationPrivateHiddenShowText(bool value);
    bool notificationPrivateHiddenSound() const;
    void setNotificationPrivateHiddenSound(bool value);
    bool notificationGroupShowText() const;
    void setNotificationGroupShowText(bool value);
    bool notificationGroupSound() const;
    void setNotificationGroupSound(bool value);
    bool notificationGroupHiddenShowText() const;
    void setNotificationGroupHiddenShowText(bool value);
    bool notificationGroupHiddenSound() const;
    void setNotificationGroupHiddenSound(bool value);
    bool notificationCallSound() const;
    void setNotificationCallSound(bool value);
    bool notificationCallHiddenSound() const;
    void setNotificationCallHiddenSound(bool value);
    bool securityTouchId() const;
    void setSecurityTouchId(bool value);
    int securityAutolock() const;
    void setSecurityAutolock(int value);
    int securityAutologout() const;
    void setSecurityAutologout(int value);
    bool securityInvisibleMode() const;
    void setSecurityInvisibleMode(bool value);
    bool securitySaveAutoDelete() const;
    void setSecuritySaveAutoDelete(bool value);
    bool securityBlurBackground() const;
    void setSecurityBlurBackground(bool value);
    bool appearanceDarkMode() const;
    void setAppearanceDarkMode(bool value);
    bool appearanceFontSize() const;
    void setAppearanceFontSize(bool value);
    QString language() const;
    void setLanguage(const QString &value);
    bool developShowInactiveControls() const;
    void setDevelopShowInactiveControls(bool value);
    bool developDebug() const;
    void setDevelopDebug(bool value);
    QString deviceInfo() const;
    void setDeviceInfo(const QString &value);
    int appWindowGeometryX() const;
    void setAppWindowGeometryX(int value);
    int appWindowGeometryY() const;
    void setAppWindowGeometryY(int value);
    int appWindowGeometryWidth() const;
    void setAppWindowGeometryWidth(int value);
    int appWindowGeometryHeight() const;
    void setAppWindowGeometryHeight(int value);
    bool appWindowFullscreen() const;
    void setAppWindowFullscreen(bool value);
    int appWindowSplitViewLeft() const;
    void setAppWindowSplitViewLeft(int value);
    int loadingManagerMaxLoadingsCount() const;
    void setLoadingManagerMaxLoadingsCount(int value);
    int notificationSoundInterval() const;
    void setNotificationSoundInterval(int value);
    int contactsSortOrder() const;
    void setContactsSortOrder(int value);
    QString hidePasswordValue() const;
    void setHidePasswordValue(const QString &value);
    int hidePasswordStrength() const;
    void setHidePasswordStrength(int value);

    // The hiding password (AppSettingsHidePassword.cpp). hidePasswordValue holds only its stored
    // form (see PinHash), made with a derivation cheap enough for a check at every keystroke of a
    // search field; none of these writes the text to the log or keeps it.
    bool hasHidePassword() const;
    // True when a password is set and text is exactly that password. A text that cannot be it
    // is refused without a derivation: an empty one, one over 255 characters, and for the digit
    // forms (hidePasswordStrength 1 and 2) one that is not exactly six or four digits. A password
    // earlier data kept in the clear is compared in constant time and, when it matches, replaced
    // by its stored form on the next turn of the event loop (so a binding that called this is
    // not changed while it is evaluated).
    Q_INVOKABLE bool verifyHidePassword(const QString &text);
    // The same check under the names the search fields use.
    Q_INVOKABLE bool checkHidePassword(const QString &text) { return verifyHidePassword(text); }
    Q_INVOKABLE bool isHidePassword(const QString &text) { return verifyHidePassword(text); }
    // Stores text's stored form with a new salt; an empty text removes the password.
    Q_INVOKABLE void setHidePassword(const QString &text);
    QVariantList emojiRecent() const;
    void setEmojiRecent(const QVariantList &value);
    QString wsLastMessageId() const;
    void setWsLastMessageId(const QString &value);
    bool applicationAutoUpdate() const;
    void setApplicationAutoUpdate(bool value);
    bool applicationReadyToUpdate() const;
    void setApplicationReadyToUpdate(bool value);
    bool notificationsShowPermissionWarning() const;
    void setNotificationsShowPermissionWarning(bool value);
    bool notificationsPermissionWasGranted() const;
    void setNotificationsPermissionWasGranted(bool value);

public slots:
    // Emits the change signal of the property stored under key; other keys are ignored.
    void valueChanged(const QString &key, const QVariant &value);

signals:
    void notificationEnableChanged(bool notificationEnable);
    void notificationShowNameChanged(bool notificationShowName);
    void notificationPrivateShowTextChanged(bool notificationPrivateShowText);
    void notificationPrivateSoundChanged(bool notificationPrivateSound);
    void notificationPrivateHiddenShowTextChanged(bool notificationPrivateHiddenShowText);
    void notificationPrivateHiddenSoundChanged(bool notificationPrivateHiddenSound);
    void notificationGroupShowTextChanged(bool notificationGroupShowText);
    void notificationGroupSoundChanged(bool notificationGroupSound);
    void notificationGroupHiddenShowTextChanged(bool notificationGroupHiddenShowText);
    void notificationGroupHiddenSoundChanged(bool notificationGroupHiddenSound);
    void notificationCallSoundChanged(bool notificationCallSound);
    void notificationCallHiddenSoundChanged(bool notificationCallHiddenSound);
    void securityTouchIdChanged(bool securityTouchId);
    void securityAutolockChanged(int securityAutolock);
    void securityAutologoutChanged(int securityAutologout);
    void securityInvisibleModeChanged(bool securityInvisibleMode);
    void securitySaveAutoDeleteChanged(bool securitySaveAutoDelete);
    void securityBlurBackgroundChanged(bool securityBlurBackground);
    void appearanceDarkModeChanged(bool appearanceDarkMode);
    void appearanceFontSizeChanged(bool appearanceFontSize);
    void languageChanged(const QString &language);
    void developShowInactiveControlsChanged(bool developShowInactiveControls);
    void developDebugChanged(bool developDebug);
    void deviceInfoChanged(const QString &deviceInfo);
    void appWindowGeometryXChanged(int appWindowGeometryX);
    void appWindowGeometryYChanged(int appWindowGeometryY);
    void appWindowGeometryWidthChanged(int appWindowGeometryWidth);
    void appWindowGeometryHeightChanged(int appWindowGeometryHeight);
    void appWindowFullscreenChanged(bool appWindowFullscreen);
    void appWindowSplitViewLeftChanged(int appWindowSplitViewLeft);
    void loadingManagerMaxLoadingsCountChanged(int loadingManagerMaxLoadingsCount);
    void notificationSoundIntervalChanged(int notificationSoundInterval);
    void contactsSortOrderChanged(int contactsSortOrder);
    void hidePasswordValueChanged(const QString &hidePasswordValue);
    void hidePasswordStrengthChanged(int hidePasswordStrength);
    void hasHidePasswordChanged();
    void emojiRecentChanged(const QVariantList &emojiRecent);
    void wsLastMessageIdChanged(const QString &wsLastMessageId);
    void applicationAutoUpdateChanged(bool applicationAutoUpdate);
    void applicationReadyToUpdateChanged(bool applicationReadyToUpdate);
    void notificationsShowPermissionWarningChanged(bool notificationsShowPermissionWarning);
    void notificationsPermissionWasGrantedChanged(bool notificationsPermissionWasGranted);

private:
    QVariant read(const char *key, const QVariant &defaultValue) const;
    void write(const char *key, const QVariant &value);

    QPointer<dwel::config::Config> m_config;
};
