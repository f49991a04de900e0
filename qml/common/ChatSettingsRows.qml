import QtQuick
import dwel.vorlane

// The rounded group of chat rows of the profile pages: set or unset the chat's PIN, hide or show
// the chat, clear its history. target is the Info object of the chat's owner (a UserInfo or a
// GroupInfo: its pinPass and hidden); pkHash or groupUuid names the chat for the clearing, and
// clearForAllOffered whether the clear dialog offers clearing for everyone.
Column {
    id: root

    property var target: null
    property string pkHash: ""
    property string groupUuid: ""
    property bool clearForAllOffered: true
    readonly property bool hasPin: !!root.target && String(root.target.pinPass ?? "") !== ""
    readonly property bool hidden: !!root.target && !!root.target.hidden

    spacing: 0

    MenuItemDelegate {
        objectName: "pinRow"
        isFirst: true
        bgColor: Theme.surfaceLower1Color
        iconBgColor: Theme.surfaceAccentColor
        iconSource: Theme.image(root.hasPin ? "Icon/24/fill/Unlock" : "Icon/24/fill/Lock")
        text: root.hasPin
              //% "Unset a PIN for chat"
              ? qsTrId("ContactsTab.ContactPage.UnlockChat")
              //% "Set a PIN for chat"
              : qsTrId("ContactsTab.ContactPage.LockChat")
        onClicked: showPinPopup(root.target, undefined)
    }
    MenuItemDelegate {
        objectName: "hideRow"
        bgColor: Theme.surfaceLower1Color
        iconBgColor: Theme.surfaceAccentColor
        iconSource: Theme.image(root.hidden ? "Icon/24/fill/Eye-show" : "Icon/24/fill/Eye-hide")
        text: root.hidden
              //% "Show chat"
              ? qsTrId("ContactsTab.ContactPage.ShowChat")
              //% "Hide chat"
              : qsTrId("ContactsTab.ContactPage.HideChat")
        onClicked: {
            if (root.hidden)
                showShowPopup(root.target)
            else
                showHidePopup(root.target)
        }
    }
    MenuItemDelegate {
        objectName: "clearRow"
        isLast: true
        bgColor: Theme.surfaceLower1Color
        iconBgColor: Theme.textColorsRedColor
        iconSource: Theme.image("Icon/24/fill/Eraser")
        //% "Clear chat"
        text: qsTrId("ContactsTab.ContactPage.ClearChat")
        onClicked: showCleanChatDialog(root.pkHash, root.groupUuid, root.clearForAllOffered)
    }
}
