import QtQuick
import QtQuick.Window
import dwel.vorlane

// The call window's short notices ("Your microphone switched to ..."): each row shows for
// interval ms in small frameless windows, over the call window when it was focused at the time,
// else at the top of every screen, while the call window's focus stays what it was. Rows stack
// downwards and leave oldest first. A click on a notice brings the call window forward.
QtObject {
    id: root

    property var callWindow: null
    property int interval: 5000
    readonly property ListModel rows: ListModel {}

    function add(icon: string, text: string): void {
        root.rows.append({
                        "icon": icon,
                        "text": text,
                        "single": root.callWindow.active
                    })
    }

    property Instantiator __rows: Instantiator {
        model: root.rows
        delegate: QtObject {
            id: row

            required property int index
            required property string icon
            required property string text
            required property bool single

            property Timer expiry: Timer {
                interval: root.interval
                running: true
                onTriggered: root.rows.remove(0)
            }
            property Instantiator screens: Instantiator {
                model: row.single ? [root.callWindow.screen] : Application.screens
                delegate: Window {
                    id: notice

                    required property var modelData

                    objectName: "callNotification"
                    screen: notice.modelData
                    flags: Qt.Popup | Qt.NoDropShadowWindowHint
                    transientParent: null
                    color: "transparent"
                    width: background.width + px(16)
                    height: background.height + px(16)
                    x: row.single ? root.callWindow.x + (root.callWindow.width - notice.width) / 2
                                  : notice.modelData.virtualX
                                    + (notice.modelData.width - notice.width) / 2
                    y: (row.single ? root.callWindow.y : notice.modelData.virtualY) + px(8)
                       + row.index * notice.height
                    visible: root.callWindow.active === row.single
                    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
                    LayoutMirroring.childrenInherit: true

                    ShadowRectangle {
                        id: background

                        x: px(8)
                        y: px(8)
                        height: px(48)
                        width: label.implicitWidth + px(24)
                        radius: px(8)
                        color: Theme.surfaceLowerColor
                        border.width: 1
                        border.color: Theme.surfaceStrokeColor

                        VectorImage {
                            anchors.left: parent.left
                            anchors.leftMargin: px(12)
                            anchors.verticalCenter: parent.verticalCenter
                            width: px(24)
                            height: px(24)
                            source: row.icon
                            coloredNodes: ["path/stroke", "path/fill"]
                            color: String(Theme.textPrimaryColor)
                        }
                        Label {
                            id: label
                            objectName: "callNotificationLabel"
                            anchors.centerIn: parent
                            leftPadding: px(28)
                            font: Theme.regularTitle3Font
                            color: Theme.textPrimaryColor
                            text: row.text
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            const callWindow = root.callWindow
                            if (!callWindow.visible || callWindow.visibility === Window.Minimized)
                                callWindow.show()
                            callWindow.raise()
                            callWindow.requestActivate()
                        }
                    }
                }
            }
        }
    }
}
