import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The settings side of the left pane: the account block that opens the own profile, the list of
// sections that open their pages in the right pane, and the version label, whose Ctrl-click
// copies the account's user UUID and Shift-click its key hash. currentTab is the highlighted
// entry; hasWarning says the notification permission is missing.
Page {
    id: root

    enum SettingsTab {
        MyProfile,
        Notifications,
        Security,
        Appearance,
        Language,
        Support,
        Help,
        Sync,
        AppUpdate,
        Undefined
    }

    property int currentTab: SettingsPage.SettingsTab.MyProfile
    readonly property bool hasWarning: !notificationsEntry.granted

    // Opens page (an address relative to the main window's documents): in place of the run of
    // settings pages on top of the right pane, or over whatever else is there.
    function changePage(page: string): void {
        const top = root.rightPaneStackView ? root.rightPaneStackView.currentItem : null
        if (top && top.pageChain === "settings")
            replaceView(page)
        else
            changeView(page)
    }
    function choose(page: string, tab: int): void {
        root.changePage(page)
        root.currentTab = tab
    }

    objectName: "settingsPage"
    //% "Settings"
    title: qsTrId("SettingsViewController.Title")
    showBackButton: false

    Flickable {
        id: flickable

        objectName: "settingsList"
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: AutoHideScrollBar {}

        ColumnLayout {
            id: content

            x: px(8)
            width: flickable.width - px(16)
            spacing: 0

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: px(92)

                UserInfo {
                    id: selfInfo

                    pkHash: Messenger.selfPkHash()
                }

                T.AbstractButton {
                    id: accountButton

                    objectName: "accountButton"
                    anchors.fill: parent
                    anchors.topMargin: px(8)
                    anchors.bottomMargin: px(8)
                    leftPadding: px(16)
                    rightPadding: px(16)
                    focusPolicy: Qt.TabFocus
                    Keys.onReturnPressed: accountButton.clicked()
                    Keys.onEnterPressed: accountButton.clicked()
                    onClicked: root.choose("MyProfilePage.qml", SettingsPage.SettingsTab.MyProfile)

                    background: Rectangle {
                        radius: px(10)
                        color: root.currentTab === SettingsPage.SettingsTab.MyProfile
                               ? Theme.alpha(Theme.surfaceAccentColor, 0.3) : "transparent"
                        border.width: accountButton.visualFocus ? px(1) : 0
                        border.color: Theme.textAccentColor
                    }
                    contentItem: RowLayout {
                        spacing: px(16)

                        Avatar {
                            objectName: "accountAvatar"
                            Layout.preferredWidth: px(60)
                            Layout.preferredHeight: px(60)
                            Layout.alignment: Qt.AlignVCenter
                            name: selfInfo.name
                            color: selfInfo.color
                            source: selfInfo.avatar
                        }
                        UserNameLabel {
                            objectName: "accountName"
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            text: selfInfo.name
                            font: Theme.regularTitle3Font
                            color: Theme.textPrimaryColor
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        ColorizedImage {
                            objectName: "accountChevron"
                            Layout.alignment: Qt.AlignVCenter
                            source: Theme.image("Icon/16/line/Chevron (right)")
                            color: Theme.textTertiaryColor
                            opacity: 0.3
                            transform: Scale {
                                origin.x: 8
                                xScale: accountButton.mirrored ? -1 : 1
                            }
                        }
                    }
                }
            }

            Column {
                id: entries

                objectName: "settingsEntries"
                Layout.fillWidth: true
                Layout.topMargin: px(8)

                SettingsItemDelegate {
                    objectName: "syncEntry"
                    visible: isMaster
                    source: Theme.image("Icon/29/devices")
                    //% "Linked devices"
                    text: qsTrId("Синхронизация")
                    highlighted: root.currentTab === SettingsPage.SettingsTab.Sync
                    onClicked: root.choose("settings/sync/SyncPage.qml", SettingsPage.SettingsTab.Sync)
                }
                SettingsItemDelegate {
                    id: notificationsEntry

                    readonly property bool granted: Messenger.notifications.permissionStatus
                                                    === NotificationManager.Granted

                    objectName: "notificationsEntry"
                    source: Theme.image("Icon/29/Bell")
                    //% "Notifications"
                    text: qsTrId("SettingsTableViewController.Notifications")
                    highlighted: root.currentTab === SettingsPage.SettingsTab.Notifications
                    hintIcon.source: Theme.image("Icon/24/fill/warning_large")
                    hintIcon.sourceSize: Qt.size(px(16), px(16))
                    hintIcon.visible: !notificationsEntry.granted
                    onClicked: root.choose("settings/notifications/NotificationsSettingsPage.qml",
                                           SettingsPage.SettingsTab.Notifications)
                }
                SettingsItemDelegate {
                    objectName: "securityEntry"
                    source: Theme.image("Icon/29/Shield")
                    //% "Security"
                    text: qsTrId("SettingsTableViewController.Security")
                    highlighted: root.currentTab === SettingsPage.SettingsTab.Security
                    onClicked: root.choose("settings/security/SecurityAndPrivacyPage.qml",
                                           SettingsPage.SettingsTab.Security)
                }
                SettingsItemDelegate {
                    objectName: "appearanceEntry"
                    source: Theme.image("Icon/29/Palette")
                    //% "Personalisation"
                    text: qsTrId("SettingsTableViewController.ChatBackground")
                    highlighted: root.currentTab === SettingsPage.SettingsTab.Appearance
                    onClicked: root.choose("settings/AppearancePage.qml",
                                           SettingsPage.SettingsTab.Appearance)
                }
                SettingsItemDelegate {
                    id: languageEntry

                    // The title of the language shown: the locale's for "system", else the
                    // setting's; English, which the program falls back to, for a language it
                    // has no translation of (a system locale "C" or "de", an empty setting).
                    function titleId(setting: string): string {
                        const code = (setting === "system" ? Qt.locale().name : setting).substring(0, 2)
                        const shown = ["en", "ru", "ar"].indexOf(code) >= 0 ? code : "en"
                        return "LanguageSettingsViewController." + shown + "_title"
                    }

                    objectName: "languageEntry"
                    source: Theme.image("Icon/29/Planet")
                    //% "Language"
                    text: qsTrId("SettingsTableViewController.Language")
                    highlighted: root.currentTab === SettingsPage.SettingsTab.Language
                    hintText: qsTrId(languageEntry.titleId(AppSettings.language))
                    onClicked: root.choose("settings/LanguagesPage.qml", SettingsPage.SettingsTab.Language)
                }
                SettingsItemDelegate {
                    objectName: "updatesEntry"
                    source: Theme.image("Icon/29/refresh")
                    //% "Updates"
                    text: qsTrId("SettingsPage.AppUpdate")
                    highlighted: root.currentTab === SettingsPage.SettingsTab.AppUpdate
                    onClicked: root.choose("settings/AppUpdatePage.qml", SettingsPage.SettingsTab.AppUpdate)
                }
            }

            // Pushes the version label down on a tall page.
            Item {
                Layout.fillWidth: true
                Layout.topMargin: px(12)
                Layout.preferredHeight: Math.max(0, root.height - px(76) - entries.height - px(132))
            }

            Label {
                id: versionLabel

                objectName: "versionLabel"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: px(12)
                font: Theme.boldCaption1Font
                color: Theme.alpha(Theme.textSecondaryColor, 0.7)
                // The numbers isolated left to right: in Arabic the build number would otherwise
                // stand before the version.
                //% "Version"
                text: qsTrId("SuppportMenuTableViewController.Version") + " \u2066"
                      + [Application.version, App.buildNumber, isDebug].filter(part => String(part) !== "").join(" ")
                      + "\u2069"

                MouseArea {
                    objectName: "versionCopyArea"
                    anchors.fill: parent
                    onClicked: mouse => {
                                   if (mouse.modifiers & Qt.ControlModifier)
                                       clipboard.text = Messenger.net.api.uuidV5()
                                   else if (mouse.modifiers & Qt.ShiftModifier)
                                       clipboard.text = Messenger.selfPkHash(true)
                               }
                }
            }
        }
    }
}
