import QtQuick
import QtQuick.Dialogs as Dialogs
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The frame of the popups that edit a name and an avatar: a title with a close button, a large
// avatar that opens the avatar menu (a press inside its circle, or Return, Enter or Space on
// it), the deriving popup's fields, and Save. A picture picked and cropped is kept as the
// pending avatar ("temporary" in the avatar store, shown at once; removed again as the popup
// closes); a picture the store cannot read leaves everything as it was and says so. Save only
// emits save(): the deriving popup checks its fields, stores and closes.
Popup {
    id: root

    property alias title: titleLabel.text
    property string avatarSource: ""
    property int avatarColor: 0
    property bool showDeleteAvatarButton: false
    property bool canEditAvatar: true
    property var popupMenu: avatarMenu
    property bool avatarTemporarilyAdded: false
    property bool avatarTemporarilyDeleted: false
    // The last cropped picture: its local path, and the square chosen in its own pixels.
    property string newSource: ""
    property point newPoint: Qt.point(0, 0)
    property size newSize
    // The last picture picked could not be stored.
    property bool pictureFailed: false
    property bool __temporaryStored: false
    default property alias editTextFieldColumn: fieldsColumn.data

    signal save
    signal removeAvatar
    signal avatarCropped(string source, var point, var size)

    function avatarReady(source: string, point: var, size: var): void {
        root.avatarCropped(source, point, size)
    }

    function chooseAvatar(): void {
        fileDialog.open()
        root.popupMenu.close()
    }

    // Opens a crop editor over the picture at url (a file URL); it goes when it closes.
    function cropPicture(url: string): void {
        const component = Qt.createComponent("CropEditor.qml")
        const editor = component.createObject(appWindow, {
                                                  "imageSource": url
                                              })
        editor.cropped.connect(root.avatarReady)
        editor.closed.connect(() => editor.destroy())
        editor.open()
    }

    // pos: in the coordinates of the main window's content.
    function openAvatarMenu(pos: point): void {
        if (root.canEditAvatar)
            root.popupMenu.popup(pos.x, pos.y)
    }

    onAvatarCropped: function (source, point, size) {
        if (!Messenger.avatarStorage.saveImage("temporary", source, point, size)) {
            root.pictureFailed = true
            return
        }
        root.pictureFailed = false
        root.__temporaryStored = true
        root.newSource = source
        root.newPoint = point
        root.newSize = size
        root.avatarSource = "image://avatar/temporary?" + Math.random()
        root.avatarTemporarilyAdded = true
        root.avatarTemporarilyDeleted = false
    }
    onRemoveAvatar: {
        root.avatarSource = ""
        root.avatarTemporarilyDeleted = true
        root.avatarTemporarilyAdded = false
    }
    onClosed: {
        if (root.__temporaryStored) {
            root.__temporaryStored = false
            Messenger.avatarStorage.saveImage("temporary", "")
        }
    }

    height: Math.min(contentColumn.implicitHeight + scrollColumn.implicitHeight + root.topPadding
                     + root.bottomPadding, mainWindow.height)

    ColumnLayout {
        id: contentColumn

        anchors.fill: parent

        Item {
            Layout.preferredWidth: px(350)
            Layout.preferredHeight: px(24)

            Label {
                id: titleLabel

                objectName: "editTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                width: Math.min(implicitWidth, parent.width - 2 * closeButton.width)
                elide: Text.ElideRight
                font: Theme.boldTitle3Font
                color: Theme.textPrimaryColor
            }

            ToolButton {
                id: closeButton

                objectName: "closeButton"
                anchors.right: parent.right
                icon.source: Theme.image("Icon/24/line/Close")
                highlighted: false
                onClicked: root.close()
            }
        }

        Flickable {
            id: scroll

            objectName: "editScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            flickableDirection: Flickable.VerticalFlick
            contentHeight: scrollColumn.implicitHeight

            T.ScrollBar.vertical: AutoHideScrollBar {}

            ColumnLayout {
                id: scrollColumn

                width: scroll.width

                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: px(32)
                }

                Item {
                    id: avatarBox

                    function menuHere(): void {
                        root.openAvatarMenu(avatarBox.mapToItem(mainWindow.contentItem,
                                                                avatarBox.width / 2,
                                                                avatarBox.height / 2))
                    }

                    objectName: "avatarBox"
                    Layout.preferredWidth: px(112)
                    Layout.preferredHeight: px(112)
                    Layout.alignment: Qt.AlignHCenter
                    activeFocusOnTab: root.canEditAvatar
                    Keys.onReturnPressed: avatarBox.menuHere()
                    Keys.onEnterPressed: avatarBox.menuHere()
                    Keys.onSpacePressed: avatarBox.menuHere()

                    Avatar {
                        objectName: "editAvatar"
                        anchors.fill: parent
                        opacity: 0.5
                        name: "Contact Name"
                        color: root.avatarColor
                        source: root.avatarSource
                    }

                    ColorizedImage {
                        objectName: "cameraIcon"
                        anchors.centerIn: parent
                        source: Theme.image("Icon/40/fill/Camera")
                        visible: root.canEditAvatar
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.width: px(2)
                        border.color: Theme.textAccentColor
                        visible: avatarBox.activeFocus
                    }

                    RoundMouseArea {
                        objectName: "avatarPressArea"
                        anchors.fill: parent
                        onClicked: function (pos) {
                            root.openAvatarMenu(pos)
                        }
                    }

                    Dialogs.FileDialog {
                        id: fileDialog

                        nameFilters: ["Image files (*.jpg *.jpeg *.png *.tiff *.webp)"]
                        onAccepted: root.cropPicture(String(fileDialog.selectedFile))
                    }
                }

                Label {
                    objectName: "pictureError"
                    Layout.fillWidth: true
                    Layout.topMargin: px(8)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: Theme.regularFootnoteFont
                    color: Theme.textErrorColor
                    visible: root.pictureFailed
                    //% "This picture could not be read. Choose another one."
                    text: qsTrId("EditPopup.PictureError")
                }

                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: px(16)
                }

                Column {
                    id: fieldsColumn

                    objectName: "editTextFieldColumn"
                    Layout.preferredWidth: px(350)
                    Layout.alignment: Qt.AlignHCenter
                    spacing: px(16)
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: px(32)
        }

        Button {
            objectName: "saveButton"
            Layout.preferredWidth: px(340)
            Layout.preferredHeight: px(46)
            highlighted: true
            font: Theme.boldBodyFont
            //% "Save"
            text: qsTrId("EditPopup.SaveButton")
            onClicked: root.save()
        }
    }

    PopupMenu {
        id: avatarMenu

        MenuItem {
            objectName: "changePhotoItem"
            icon.source: Theme.image("Icon/16/line/image")
            font: Theme.regularBodyFont
            //% "Edit photo"
            text: qsTrId("EditPopup.ChangePhotoButton")
            onClicked: root.chooseAvatar()
        }

        MenuItem {
            objectName: "deletePhotoItem"
            icon.source: Theme.image("Icon/16/line/trash")
            font: Theme.regularBodyFont
            danger: true
            visible: root.showDeleteAvatarButton
            //% "Delete"
            text: qsTrId("button.delete")
            onClicked: {
                //% "Delete photo"
                showConfirmationDialogMessage(qsTrId("EditPopup.DeleteAvatarButton"),
                                              //% "Are you sure you want to permanently delete your photo?"
                                              qsTrId("EditPopup.DeleteAvatarWarning"),
                                              qsTrId("button.delete"),
                                              //% "Cancel"
                                              qsTrId("button.cancel"), true,
                                              () => root.removeAvatar())
                avatarMenu.close()
            }
        }
    }
}
