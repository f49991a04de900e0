import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Shows and edits the two server addresses of the account: the proxy-list provider and the
// default server. Saving stores both, when each is empty or an http or https URL with a host,
// and rebuilds the proxy selection over them; a field holding anything else is marked and
// nothing is stored. Return in the provider field moves to the default field; Return in the
// default field saves, or goes back to an empty provider field. The close button and Escape
// close without storing.
Popup {
    id: root

    function doSave(): void {
        const provider = providerTextField.textField.text
        const defaultAddress = defaultTextField.textField.text
        providerTextField.errorType = root.__acceptable(provider) ? "" : "InvalidAddress"
        defaultTextField.errorType = root.__acceptable(defaultAddress) ? "" : "InvalidAddress"
        if (providerTextField.errorType !== "" || defaultTextField.errorType !== "")
            return
        Messenger.account.networkProviderAddress = provider
        Messenger.account.networkDefaultAddress = defaultAddress
        Messenger.net.api.updateProxySelector()
        root.close()
    }
    function __acceptable(address: string): bool {
        return address === "" || QmlUtils.isServerAddress(address)
    }

    objectName: "serverSettingsPopup"
    width: px(360)
    height: contentLayout.implicitHeight + root.topPadding + root.bottomPadding
    onOpened: providerTextField.textField.forceActiveFocus()

    ColumnLayout {
        id: contentLayout

        // The window's overlay is outside the mirrored content: the popup mirrors by the
        // interface language itself.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        width: root.availableWidth
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(title.implicitHeight, closeButton.implicitHeight)

            Label {
                id: title

                objectName: "serverSettingsTitle"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 2 * closeButton.width)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font: Theme.boldTitle3Font
                color: Theme.textPrimaryColor
                //% "Server settings"
                text: qsTrId("ServerSettingsPopup.Title")
            }
            ToolButton {
                id: closeButton

                objectName: "closeButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon.source: Theme.image("Icon/24/line/Close")
                highlighted: false
                onClicked: root.close()
            }
        }
        Item {
            Layout.preferredHeight: px(24)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: px(16)

            EditTextField {
                id: providerTextField

                objectName: "providerField"
                Layout.fillWidth: true
                title: "provider"
                placeholderText: ""
                text: Messenger.account.networkProviderAddress
                //% "An http or https address"
                errorText: errorType !== "" ? qsTrId("ServerSettingsPopup.InvalidAddress") : ""
                Keys.onReturnPressed: defaultTextField.textField.forceActiveFocus()
            }
            EditTextField {
                id: defaultTextField

                objectName: "defaultField"
                Layout.fillWidth: true
                title: "default"
                placeholderText: ""
                text: Messenger.account.networkDefaultAddress
                errorText: errorType !== "" ? qsTrId("ServerSettingsPopup.InvalidAddress") : ""
                Keys.onReturnPressed: {
                    if (providerTextField.textField.text === "")
                        providerTextField.textField.forceActiveFocus()
                    else
                        root.doSave()
                }
            }
        }
        Item {
            Layout.preferredHeight: px(24)
        }
        Button {
            objectName: "saveButton"
            Layout.fillWidth: true
            highlighted: true
            //% "Save"
            text: qsTrId("button.save")
            onClicked: root.doSave()
        }
    }
}
