import QtQuick
import QtQuick.Layouts
import dwel.vorlane
import "../Utils.js" as Utils

// Says that the operating system is below the minimum the latest version requires, in place of
// a download. OK and Escape close it. The minimum's name is plain text.
Popup {
    id: root

    width: px(400)

    ColumnLayout {
        // The window's overlay is outside the mirrored content: the popup mirrors by the
        // interface language itself.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        width: root.availableWidth
        spacing: 0

        Label {
            objectName: "oldSystemTitle"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.boldTitle3Font
            color: Theme.textPrimaryColor
            //% "Your operating system version is no longer supported"
            text: qsTrId("OldSystemVersionPopup.Title")
        }
        Item {
            Layout.preferredHeight: px(8)
        }
        Label {
            objectName: "oldSystemHint"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "To update Vorlane requires"
            text: Utils.fill("%1 %2 %3", [qsTrId("OldSystemVersionPopup.Hint"),
                                          App.updater.minimumSupportedSystemVersion,
                                          //% "or higher"
                                          qsTrId("OldSystemVersionPopup.Hint.HigherVersion")])
        }
        Item {
            Layout.preferredHeight: px(24)
        }
        Button {
            objectName: "oldSystemOkButton"
            Layout.fillWidth: true
            highlighted: true
            //% "OK"
            text: qsTrId("button.ok")
            onClicked: root.close()
        }
    }
}
