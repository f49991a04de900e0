import QtQuick
import dwel.vorlane

// The short confirmation at the top centre of the window: it fades in over 500 ms, stays 500 ms,
// fades out over 500 ms and then announces its end (closed) for its creator to destroy it. With
// a callback a click on it runs the callback; without one clicks pass through to what lies
// beneath.
Rectangle {
    id: control

    property string text: ""
    property var callback: undefined
    property alias showIcon: icon.visible

    signal closed

    function __run(action: var): void {
        action()
    }

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    y: px(44)
    width: content.implicitWidth
    height: content.implicitHeight
    radius: px(12)
    // Dark in both themes: it stands out over the light theme's white cards, too.
    color: Theme.surfaceChrome2Color
    opacity: 0

    Row {
        id: content

        objectName: "snackbarContent"
        spacing: px(12)
        topPadding: px(16)
        bottomPadding: px(16)
        leftPadding: px(24)
        rightPadding: px(24)

        ColorizedImage {
            id: icon

            objectName: "snackbarIcon"
            anchors.verticalCenter: parent.verticalCenter
            source: Theme.image("Icon/24/line/check")
            color: Theme.textAlwaysWhiteColor
        }
        Label {
            objectName: "snackbarText"
            anchors.verticalCenter: parent.verticalCenter
            font: Theme.regularBodyFont
            color: Theme.textAlwaysWhiteColor
            text: control.text
        }
    }

    MouseArea {
        objectName: "snackbarClickArea"
        anchors.fill: parent
        enabled: control.callback !== undefined
        onClicked: control.__run(control.callback)
    }

    SequentialAnimation {
        running: true

        NumberAnimation {
            target: control
            property: "opacity"
            from: 0
            to: 1
            duration: 500
        }
        PauseAnimation {
            duration: 500
        }
        NumberAnimation {
            target: control
            property: "opacity"
            from: 1
            to: 0
            duration: 500
        }
        ScriptAction {
            script: control.closed()
        }
    }
}
