import QtQuick
import dwel.vorlane

// The block row of the contact page. Blocked is whether the published block list holds the key
// hash, compared by its bytes, so either Base64 alphabet matches; the row flips only when a new
// list arrives. Unblock goes at once; blocking asks first.
MenuItemDelegate {
    id: root

    property string pkHash: ""
    property string displayName: ""
    readonly property bool isBlocked: Array.from(Messenger.contacts.blocklist ?? []).some(
                                          hash => Messenger.compareBase64(String(hash), root.pkHash))

    function toggle(): void {
        if (root.isBlocked) {
            Messenger.contacts.unblockUser(root.pkHash)
            return
        }
        const pkHash = root.pkHash
        showConfirmationDialogMessage(
                    //% "Block %@?"
                    Utils.fill(qsTrId("ContactSettingsViewController.Alert.Title.BlockContact"),
                               root.displayName),
                    //% "This user will no longer be able to call you, send you messages or add you to group chats"
                    qsTrId("ContactSettingsViewController.Alert.Message.BlockContact"),
                    //% "Yes"
                    qsTrId("ContactSettingsViewController.Alert.Action.BlockContact.Yes"),
                    //% "Cancel"
                    qsTrId("ContactSettingsViewController.Alert.Action.BlockContact.Cancel"), true,
                    () => Messenger.contacts.blockUser(pkHash))
    }

    isFirst: true
    isLast: true
    bgColor: Theme.surfaceLower1Color
    iconBgColor: Theme.textColorsRedColor
    iconSource: Theme.image(root.isBlocked ? "Icon/24/line/Unblock_small" : "Icon/24/line/blocked_small")
    text: root.isBlocked
          //% "Unblock"
          ? qsTrId("DesignSettings.Unblock")
          //% "Block"
          : qsTrId("DesignSettings.Block")
    onClicked: root.toggle()
}
