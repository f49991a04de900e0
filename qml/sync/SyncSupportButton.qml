import QtQuick
import dwel.vorlane

// The link to the problem report, reached by Tab too: Return, Enter or Space activate it. Its
// owner opens the report on linkActivated.
ActionLink {
    id: supportButton

    //% "Report a problem"
    text: qsTrId("Sync.SupportButton.Text")
    showUnderline: false
    color: Theme.textPrimaryColor
    activeFocusOnTab: true
    Keys.onReturnPressed: supportButton.linkActivated("")
    Keys.onEnterPressed: supportButton.linkActivated("")
    Keys.onSpacePressed: supportButton.linkActivated("")

    Rectangle {
        anchors.fill: parent
        anchors.margins: -px(4)
        radius: px(4)
        color: "transparent"
        border.width: supportButton.activeFocus ? px(2) : 0
        border.color: Theme.surfaceAccentColor
    }
}
