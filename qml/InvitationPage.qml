import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// A ready-made invitation for someone who does not use the messenger yet: the template of the
// chosen invitation language, filled with the own name (twice) and the own contact link, and
// the button that copies it whole. The language is chosen here, apart from the interface's; the
// choice lasts until the program quits.
Page {
    id: root

    readonly property string languageCode: root.codeOf(App.invitationLanguage, AppSettings.language,
                                                       Qt.locale().name)
    readonly property string invitationText: root.fillInvitation(invitationLabel.invitationMessage,
                                                                 accountInfo.displayName,
                                                                 invitationLabel.contactLink)

    // The languages the chooser offers, in its order.
    readonly property var languages: [{
            "id": "ru",
            //% "Russian"
            "title": qsTrId("LanguageSettingsViewController.ru_title"),
            //% "Русский"
            "subtitle": qsTrId("LanguageSettingsViewController.ru_subtitle")
        }, {
            "id": "en",
            //% "English"
            "title": qsTrId("LanguageSettingsViewController.en_title"),
            //% "English"
            "subtitle": qsTrId("LanguageSettingsViewController.en_subtitle")
        }, {
            "id": "ar",
            //% "Arabic"
            "title": qsTrId("LanguageSettingsViewController.ar_title"),
            //% "اللغة العربية"
            "subtitle": qsTrId("LanguageSettingsViewController.ar_subtitle")
        }]

    // The invitation language: the chosen one, else the interface language's code.
    function codeOf(invitationLanguage: string, interfaceLanguage: string, localeName: string): string {
        if (invitationLanguage !== "" && invitationLanguage !== "system")
            return invitationLanguage
        return (interfaceLanguage === "system" ? localeName : interfaceLanguage).substring(0, 2)
    }

    // The template with its written line breaks made real and its three "%@" filled in order.
    function fillInvitation(template: string, name: string, link: string): string {
        return Utils.fill(template.split("\\n").join("\n"), [name, name, link])
    }

    function copy(): void {
        clipboard.text = invitationLabel.text
        //% "Copied"
        showSnackbar(qsTrId("alert.copied"))
    }

    function openChooser(): void {
        const chooser = chooserComponent.createObject(mainWindow, {
                                                          "selectedLanguage": root.languageCode
                                                      })
        chooser.closed.connect(chooser.destroy)
        chooser.open()
    }

    objectName: "invitationPage"
    //% "Invitation"
    title: qsTrId("Invitation.Title")

    UserInfo {
        id: accountInfo

        pkHash: Messenger.selfPkHash()
    }

    component LanguageChooser: Popup {
        id: chooser

        property string selectedLanguage: ""

        objectName: "languageChooser"
        height: Math.min(chooser.implicitHeight, mainWindow.height)

        ColumnLayout {
            id: chooserColumn

            anchors.fill: parent
            spacing: 0

            Item {
                Layout.preferredWidth: px(340)
                Layout.preferredHeight: px(24)

                Label {
                    objectName: "chooserTitle"
                    anchors.centerIn: parent
                    font: Theme.boldTitle3Font
                    color: Theme.textPrimaryColor
                    //% "Invitation language"
                    text: qsTrId("Invitation.LanguageTitle")
                }
                ToolButton {
                    objectName: "chooserClose"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.topMargin: -px(12)
                    anchors.rightMargin: -px(12)
                    highlighted: false
                    icon.source: Theme.image("Icon/24/line/Close")
                    onClicked: chooser.close()
                }
            }

            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: languageList.implicitHeight
                Layout.topMargin: px(24)
                contentHeight: languageList.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                T.ScrollBar.vertical: AutoHideScrollBar {}

                ColumnLayout {
                    id: languageList

                    width: parent.width
                    spacing: 0

                    Repeater {
                        model: root.languages

                        delegate: CheckDelegate {
                            required property var modelData
                            required property int index

                            objectName: "language_" + modelData.id
                            Layout.fillWidth: true
                            isFirst: index === 0
                            isLast: index === root.languages.length - 1
                            text: modelData.title
                            subtext: modelData.subtitle
                            checked: chooser.selectedLanguage === modelData.id
                            onClicked: chooser.selectedLanguage = modelData.id
                        }
                    }
                }
            }

            Button {
                objectName: "chooserSave"
                Layout.preferredWidth: px(340)
                Layout.preferredHeight: px(48)
                Layout.topMargin: px(32)
                highlighted: true
                font: Theme.boldBodyFont
                //% "Save"
                text: qsTrId("EditPopup.SaveButton")
                onClicked: {
                    App.invitationLanguage = chooser.selectedLanguage
                    chooser.close()
                }
            }
        }
    }

    Component {
        id: chooserComponent

        LanguageChooser {}
    }

    ColumnLayout {
        id: column

        objectName: "invitationColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(px(515), root.width - px(32))
        spacing: 0

        Rectangle {
            id: languageRow

            objectName: "languageRow"
            Layout.fillWidth: true
            Layout.topMargin: px(40)
            Layout.preferredHeight: px(44)
            radius: px(10)
            color: Theme.surfaceActionStatusDefaultColor
            activeFocusOnTab: true
            border.width: languageRow.activeFocus ? px(2) : 0
            border.color: Theme.textAccentColor
            Keys.onReturnPressed: root.openChooser()
            Keys.onEnterPressed: root.openChooser()
            Keys.onSpacePressed: root.openChooser()

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: px(16)
                anchors.rightMargin: px(12)
                spacing: 0

                ColorizedImage {
                    Layout.preferredWidth: px(24)
                    Layout.preferredHeight: px(24)
                    source: Theme.image("Icon/24/line/Language")
                    color: Theme.textPrimaryColor
                }
                Label {
                    objectName: "languageRowLabel"
                    Layout.fillWidth: true
                    Layout.leftMargin: px(16)
                    wrapMode: Text.Wrap
                    font: Theme.regularBodyFont
                    color: Theme.textPrimaryColor
                    //% "Invitation language"
                    text: qsTrId("Invitation.LanguageButton")
                }
                Label {
                    objectName: "languageRowValue"
                    wrapMode: Text.Wrap
                    font: Theme.regularBodyFont
                    color: Theme.textSecondaryColor
                    text: root.languages.find(language => language.id === root.languageCode)?.title ?? ""
                }
                ColorizedImage {
                    Layout.leftMargin: px(6)
                    Layout.preferredWidth: px(16)
                    Layout.preferredHeight: px(16)
                    source: Theme.image("Icon/16/line/Chevron (right)")
                    color: Theme.textTertiaryColor
                    opacity: 0.3
                    rotation: root.mirrored ? 180 : 0
                }
            }

            MouseArea {
                objectName: "languageRowArea"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.openChooser()
            }
        }

        Label {
            id: caption

            objectName: "previewCaption"
            Layout.topMargin: px(24)
            Layout.leftMargin: px(16)
            font: Theme.regularFootnoteFont
            color: Theme.textSecondaryColor
            //% "Invitation preview"
            text: qsTrId("Invitation.PreviewTitle")
            Component.onCompleted: caption.font.capitalization = Font.AllUppercase
        }

        Rectangle {
            objectName: "previewBox"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: px(6)
            Layout.preferredHeight: px(44)
            radius: px(10)
            color: Theme.surfaceActionStatusDefaultColor

            Flickable {
                id: previewFlick

                objectName: "previewFlick"
                anchors.fill: parent
                anchors.leftMargin: px(12)
                anchors.rightMargin: px(12)
                anchors.topMargin: px(16)
                anchors.bottomMargin: px(16)
                contentHeight: invitationLabel.implicitHeight
                clip: true
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds

                T.ScrollBar.vertical: AutoHideScrollBar {}

                Label {
                    id: invitationLabel

                    // The template comes from the chosen language's file; its line breaks are
                    // written as the two characters backslash and "n".
                    readonly property string invitationMessage: App.translate(
                                                                    root.languageCode,
                                                                    //% "Hello!\\n\\n%@ invites you to join Vorlane - a completely anonymous messenger that works by invitation only!\\n\\nIt doesn't use your mobile number or email, never collects your personal data, and stores chat history only on your device.\\nYou are invisible to everyone until you invite and approve a contact.\\n\\nTo start our communication, please follow the instructions below:\\n\\n 1.Install Vorlane:\\n\\niOS: https://apps.apple.com/app/vorlane/id6450000000\\n\\nAndroid:\\n\\nhttps://play.google.com/store/apps/details?id=dwel.vorlane\\n\\nOther: https://vorlane.app/install\\n\\nAfter installation, return to this invitation and proceed to step 2.\\n\\n2. Add %@ as a contact:\\n\\n%@\\n\\nAdditional information:\\nhttps://vorlane.app"
                                                                    QT_TRID_NOOP("Invitation.Message"))
                    readonly property string contactLink: Messenger.account.shortContactLink !== ""
                                                          ? Messenger.account.shortContactLink
                                                          : Messenger.selfContactLink

                    objectName: "invitationLabel"
                    width: previewFlick.width
                    wrapMode: Text.Wrap
                    font: Theme.regularBodyFont
                    color: Theme.textPrimaryColor
                    text: root.invitationText
                }
            }
        }

        TextButton {
            objectName: "copyButton"
            Layout.fillWidth: true
            Layout.preferredHeight: px(48)
            Layout.topMargin: px(24)
            Layout.bottomMargin: px(48)
            type: TextButton.TypePrimary
            //% "Copy"
            text: qsTrId("ChatViewController.Copy")
            onClicked: root.copy()
        }
    }
}
