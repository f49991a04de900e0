import QtQuick
import dwel.vorlane

// The search box: a magnifier at the leading end, the placeholder "Search" and a clear icon at
// the trailing end. Clearing empties the text; clearing an empty field asks the screen to close
// its search (close). Escape does the same as the clear icon.
TextField {
    id: control

    property alias backgroundColor: backgroundRectangle.color
    property alias backgroundOpacity: backgroundRectangle.opacity
    property alias clearButton: clearButton

    signal close

    function clearHandler(): void {
        if (control.text === "") {
            control.close()
            return
        }
        control.clear()
    }

    leftPadding: LayoutMirroring.enabled ? px(40) : px(45)
    rightPadding: LayoutMirroring.enabled ? px(45) : px(40)
    //% "Search"
    placeholderText: qsTrId("placeholder.search")

    Keys.onEscapePressed: control.clearHandler()

    background: searchBackground

    Item {
        id: searchBackground

        Rectangle {
            id: backgroundRectangle

            objectName: "backgroundRectangle"
            anchors.fill: parent
            radius: px(8)
            color: Theme.surfaceLowerColor
        }

        ColorizedImage {
            objectName: "searchGlyph"
            anchors.left: backgroundRectangle.left
            anchors.leftMargin: px(8)
            anchors.top: backgroundRectangle.top
            anchors.topMargin: px(6)
            source: Theme.image("Icon/24/line/Search-Glyph")
            color: Theme.textSecondaryColor
        }
    }

    ColorizedImage {
        id: clearButton

        objectName: "clearButton"
        anchors.right: parent.right
        anchors.rightMargin: px(10)
        anchors.verticalCenter: parent.verticalCenter
        source: Theme.image("Icon/16/fill/close")
        color: Theme.textSecondaryColor
        visible: control.length > 0

        MouseArea {
            anchors.fill: parent
            onClicked: control.clearHandler()
        }
    }
}
