import QtQuick
import QtQuick.Layouts
import dwel.vorlane
import "../Utils.js" as Utils

// Covers the window of a desktop that is not linked yet. Every area follows the linking status
// of Messenger.sync alone: the welcome steps and the QR code below Uploading, the progress
// screen while data arrives and is saved, the password screen at Verifying and the error screen
// at Error. The logo row moves from the top left to the top centre once the transfer began.
Item {
    id: syncArea

    objectName: "syncSplash"

    readonly property string syncId: Messenger.sync.syncId
    readonly property string syncPass: Messenger.sync.syncPass
    readonly property bool wsOnline: Messenger.net.online
    readonly property int passwordStrength: Messenger.sync.passwordStrength
    property var supportPopup: null
    readonly property bool supportSending: syncArea.supportPopup !== null
                                           && syncArea.supportPopup.isSending === true
    readonly property int status: Messenger.sync.status
    readonly property string installUrl: "https://vorlane.org/install"

    // "m:ss" of a number of seconds.
    function countdownText(seconds: int): string {
        return Math.floor(seconds / 60) + ":" + String(seconds % 60).padStart(2, "0")
    }

    // Whole percent of a download, half up, within 0..100; 0 while the total is unknown.
    function downloadPercent(received: real, total: real): int {
        if (!(total > 0))
            return 0
        return Math.max(0, Math.min(100, Math.round(received / total * 100)))
    }

    // Width of one PIN cell: the cells and their gaps end one spacing before the toggle.
    function pinCellWidth(areaWidth: real, toggleWidth: real, spacing: real, cells: int): real {
        return (areaWidth - toggleWidth - 2 * spacing) / cells - spacing
    }

    function openSupport(): void {
        const popup = pushPopup("./sync/SupportPopup.qml")
        if (popup)
            syncArea.supportPopup = popup
    }

    function confirmCancel(): void {
        showConfirmationDialogMessage(
                    //% "Do you really want to cancel synchronization?"
                    qsTrId("Sync.CancelDialog.TitleText"),
                    //% "All progress will be lost"
                    qsTrId("Sync.CancelDialog.DescriptionText"),
                    //% "Yes"
                    qsTrId("button.yes"),
                    //% "No"
                    qsTrId("button.no"), true, () => {
                        // The dialog may have stayed open while the import began: a reset now
                        // would lose what it writes.
                        if (Messenger.sync.status >= SyncManager.Importing)
                            return
                        Messenger.sync.cancelSync()
                        Messenger.sync.requestSyncId()
                        Messenger.sync.generateSyncPass()
                    })
    }

    onSyncIdChanged: {
        qrUpdateTimer.countdown = qrUpdateTimer.maxCountdown
        qrTimeout.timedOut = false
        qrTimeout.stop()
    }
    onSyncPassChanged: qrUpdateTimer.countdown = qrUpdateTimer.maxCountdown
    onWsOnlineChanged: {
        if (syncArea.wsOnline)
            qrUpdateTimer.countdown = qrUpdateTimer.maxCountdown
        else
            qrTimeout.restart()
    }

    component LinkLabel: Label {
        id: linkLabel

        HoverHandler {
            cursorShape: linkLabel.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    component RectLabel: Label {
        id: rectLabel

        property string iconSource: ""
        property string iconColor: ""

        objectName: "stepChip"

        font: Theme.boldBodyFont
        // The room for the icon goes on the side the icon stands, mirrored in right-to-left.
        leftPadding: px(6) + (rectLabel.iconSource !== "" && !rectLabel.LayoutMirroring.enabled
                              ? px(20) : 0)
        rightPadding: px(6) + (rectLabel.iconSource !== "" && rectLabel.LayoutMirroring.enabled
                               ? px(20) : 0)
        topPadding: px(2)
        bottomPadding: px(2)
        background: Rectangle {
            color: Theme.surfaceLowerColor
            radius: px(6)

            VectorImage {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: px(4)
                width: px(16)
                height: px(16)
                visible: rectLabel.iconSource !== ""
                source: rectLabel.iconSource
                color: rectLabel.iconColor
            }
        }
    }

    // As high as the chips beside it (a script's taller line makes them higher), so that the
    // arrow stands at their middle.
    component RightArrow: Item {
        id: rightArrow

        required property Item chip

        objectName: "stepArrow"
        implicitWidth: px(16)
        implicitHeight: rightArrow.chip.height

        VectorImage {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            width: px(16)
            height: px(16)
            // Points along the reading direction.
            rotation: rightArrow.LayoutMirroring.enabled ? 180 : 0
            source: Theme.image("icon/16/line/arrow (right)")
            coloredNodes: ["path/stroke"]
            color: String(Theme.textSecondaryColor)
        }
    }

    component CircleLabel: Rectangle {
        id: circleLabel

        property string text: ""

        width: px(40)
        height: circleLabel.width
        radius: circleLabel.width / 2
        color: Theme.surfaceAccentColor

        Text {
            anchors.centerIn: parent
            text: circleLabel.text
            font.family: Theme.boldTitle2Font.family
            font.weight: Font.Bold
            font.pixelSize: px(20)
            font.letterSpacing: 0
            color: Theme.textAlwaysWhiteColor
        }
    }

    component RotationIndicator: VectorImage {
        id: spinner

        source: Theme.image("Loader")
        coloredNodes: ["circle/stroke", "ellipse/fill"]
        color: String(Theme.textSecondaryColor)

        NumberAnimation on rotation {
            from: 0
            to: 360
            duration: 1200
            easing.type: Easing.Linear
            loops: Animation.Infinite
            running: spinner.visible
        }
    }

    component SupportButton: ActionLink {
        id: supportButton

        //% "Report a problem"
        text: qsTrId("Sync.SupportButton.Text")
        showUnderline: false
        color: Theme.textPrimaryColor
        activeFocusOnTab: true
        onLinkActivated: syncArea.openSupport()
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

    Connections {
        target: Messenger.sync

        function onStatusChanged() {
            const status = Messenger.sync.status
            if (status === SyncManager.Null) {
                qrUpdateTimer.countdown = qrUpdateTimer.maxCountdown
            } else if (status === SyncManager.Ready) {
                qrTimeout.timedOut = false
                qrTimeout.stop()
                passwordInput.inputError = false
            } else if (status === SyncManager.Downloading) {
                progressLabel.downloadPercentage = 0
            }
        }
        function onDownloadProgress(bytesReceived, bytesTotal) {
            progressLabel.downloadPercentage = syncArea.downloadPercent(bytesReceived, bytesTotal)
        }
        function onPasswordError() {
            if (Messenger.sync.status !== SyncManager.Verifying)
                return
            passwordInput.clear()
            passwordInput.inputError = true
            passwordInput.forceActiveFocus()
        }
        function onSyncCompleted() {
            console.info("! sync completed !")
        }
    }

    Connections {
        target: syncArea.supportPopup
        ignoreUnknownSignals: true

        function onClosed() {
            syncArea.supportPopup = null
        }
    }

    Rectangle {
        id: root

        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Item {
        id: verifyingArea

        // Puts the field into the input mode of the main device's password kind: 0 free text,
        // 1 a four-digit code, 2 a six-digit code; another value keeps the mode set last.
        function choosePasswordStrength(strength: int): void {
            passwordInput.clear()
            passwordInput.forceActiveFocus()
            const cells = strength === 1 ? 4 : strength === 2 ? 6 : 0
            if (strength === 0) {
                pinRow.visible = false
                passwordInput.inputMask = ""
                passwordInput.maximumLength = 255
                passwordInput.inputMethodHints = Qt.ImhNone
            } else if (cells > 0) {
                pinRepeater.model = cells
                passwordInput.inputMask = "9".repeat(cells)
                passwordInput.maximumLength = cells
                passwordInput.inputMethodHints = Qt.ImhDigitsOnly
                pinRow.visible = true
            }
        }

        function verify(): void {
            Messenger.sync.verifyPassword(passwordInput.text)
        }

        objectName: "verifyingArea"
        anchors.fill: parent
        visible: syncArea.status === SyncManager.Verifying
        onVisibleChanged: {
            if (!verifyingArea.visible)
                return
            verifyingArea.choosePasswordStrength(syncArea.passwordStrength)
            passwordInput.forceActiveFocus()
        }

        // A click on the empty screen leaves the keyboard with the field.
        MouseArea {
            anchors.fill: parent
            onPressed: mouse => {
                           passwordInput.forceActiveFocus()
                           mouse.accepted = false
                       }
        }

        ColumnLayout {
            anchors.centerIn: parent
            width: px(372)
            spacing: px(8)

            Label {
                Layout.alignment: Qt.AlignLeft
                font: Theme.boldBodyFont
                color: Theme.textPrimaryColor
                //% "Application password"
                text: qsTrId("Sync.PasswordVerify.Input.LabelText")
            }
            Rectangle {
                id: pinArea

                objectName: "pinArea"
                Layout.fillWidth: true
                Layout.topMargin: px(2)
                Layout.preferredHeight: px(48)
                radius: px(12)
                color: Theme.surfaceUpperColor
                border.color: Theme.surfaceInputStatusErrorColor
                border.width: passwordInput.inputError ? px(1) : 0
                // As every password entry: the text and the cells read left to right in every
                // language, the show button after them.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true

                TextField {
                    id: passwordInput

                    property bool showPassword: false
                    property bool inputError: false

                    objectName: "passwordInput"
                    anchors.fill: parent
                    leftPadding: px(12)
                    topPadding: px(14)
                    bottomPadding: px(14)
                    rightPadding: px(44)
                    background: null
                    maximumLength: 255
                    inputMethodHints: Qt.ImhNone
                    inputMask: ""
                    echoMode: passwordInput.showPassword ? TextInput.Normal : TextInput.Password
                    font: Theme.regularBodyFont
                    focus: true
                    // In the code modes the cells draw the text; the field stays in place with
                    // the keyboard focus, drawn transparent.
                    opacity: pinRow.visible ? 0 : 1
                    Keys.onReturnPressed: {
                        if (verifyingArea.visible && passwordInput.text !== "")
                            verifyingArea.verify()
                    }
                    onTextChanged: {
                        if (verifyingArea.visible && pinRow.visible
                                && passwordInput.text.length === passwordInput.maximumLength)
                            verifyingArea.verify()
                    }
                }
                Row {
                    id: pinRow

                    objectName: "pinRow"
                    anchors.left: parent.left
                    anchors.leftMargin: px(16)
                    anchors.top: parent.top
                    anchors.topMargin: px(12)
                    spacing: px(16)
                    visible: false

                    Repeater {
                        id: pinRepeater

                        model: 4

                        delegate: Item {
                            id: pinCell

                            required property int index
                            readonly property bool filled: pinCell.index < passwordInput.text.length

                            objectName: "pinCell" + pinCell.index
                            width: syncArea.pinCellWidth(pinArea.width, hideButton.width,
                                                         pinRow.spacing, pinRepeater.count)
                            height: px(26)

                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.top: parent.top
                                visible: passwordInput.showPassword
                                text: passwordInput.text.charAt(pinCell.index)
                                textFormat: Text.PlainText
                                font: Theme.regularBodyFont
                                color: Theme.textPrimaryColor
                            }
                            Rectangle {
                                objectName: "pinDot"
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: px(7)
                                width: px(6)
                                height: px(6)
                                radius: px(3)
                                visible: !passwordInput.showPassword && pinCell.filled
                                color: Theme.textPrimaryColor
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: px(1)
                                color: "#343438"
                            }
                        }
                    }
                }
                ToolButton {
                    id: hideButton

                    objectName: "passwordToggle"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: px(16)
                    flat: true
                    focusPolicy: Qt.NoFocus
                    icon.source: Theme.image("Icon/24/line/Icon_Password_"
                                             + (passwordInput.showPassword ? "Show" : "Hide"))
                    onClicked: {
                        passwordInput.showPassword = !passwordInput.showPassword
                        passwordInput.forceActiveFocus()
                    }
                }
            }
            Label {
                objectName: "passwordError"
                Layout.fillWidth: true
                Layout.topMargin: px(2)
                visible: passwordInput.inputError
                wrapMode: Text.Wrap
                font: Theme.regularFootnoteFont
                color: Theme.textErrorColor
                //% "Incorrect password"
                text: qsTrId("Sync.PasswordVerify.PasswordError.LabelText")
            }
            Button {
                id: verifyButton

                objectName: "verifyButton"
                Layout.fillWidth: true
                Layout.topMargin: px(24)
                highlighted: true
                // A click leaves the keyboard with the field; Tab still reaches the button.
                focusPolicy: Qt.TabFocus
                enabled: passwordInput.text !== ""
                //% "Log in to the application"
                text: qsTrId("Sync.PasswordVerify.Verify.ButtonText")
                onClicked: verifyingArea.verify()
            }
            Button {
                id: cancelVerifyButton

                objectName: "cancelVerifyButton"
                Layout.fillWidth: true
                flat: true
                highlighted: true
                focusPolicy: Qt.TabFocus
                //% "Sign in to another account"
                text: qsTrId("Sync.PasswordVerify.Cancel.ButtonText")
                onClicked: {
                    showConfirmationDialog(
                                //% "Are you sure you want to stop synchronization and sign in to another account?"
                                qsTrId("Sync.PasswordVerify.Cancel.ConfirmationText"),
                                qsTrId("button.yes"), qsTrId("button.no"), false, () => {
                                    if (Messenger.sync.status >= SyncManager.Importing)
                                        return
                                    Messenger.sync.cancelSync()
                                })
                }
            }
        }
    }

    Item {
        id: errorArea

        objectName: "errorArea"
        anchors.fill: parent
        visible: syncArea.status === SyncManager.Error

        Column {
            id: errorCenterArea

            anchors.centerIn: parent
            width: px(246)
            spacing: px(16)

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: Theme.image("Icon/32/line/Error")
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                bottomPadding: px(8)
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                //% "An error occurred"
                text: qsTrId("Sync.ErrorArea.ErrorMessage.LabelText")
            }
        }
        Button {
            id: retryButton

            objectName: "retryButton"
            anchors.top: errorCenterArea.bottom
            anchors.topMargin: px(16)
            anchors.horizontalCenter: parent.horizontalCenter
            width: px(246)
            flat: true
            danger: true
            focus: errorArea.visible
            //% "Retry"
            text: qsTrId("Sync.ErrorArea.Retry.ButtonText")
            onClicked: {
                Messenger.sync.cancelSync()
                Messenger.sync.generateSyncPass()
                Messenger.sync.requestSyncId()
            }
        }
    }

    Item {
        id: progressArea

        objectName: "progressArea"
        anchors.fill: parent
        visible: (syncArea.status > SyncManager.Ready && syncArea.status < SyncManager.Verifying)
                 || syncArea.status === SyncManager.Importing
                 || syncArea.status === SyncManager.Finished

        Column {
            id: progressCenterArea

            anchors.centerIn: parent
            width: px(246)
            spacing: px(16)

            RotationIndicator {
                objectName: "progressSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                width: px(32)
                height: px(32)
            }
            Label {
                id: progressLabel

                property int downloadPercentage: 0

                objectName: "progressLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                bottomPadding: px(8)
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                text: {
                    switch (syncArea.status) {
                    case SyncManager.Uploading:
                        //% "Waiting for data"
                        return qsTrId("Sync.ProgressArea.SyncStatus.Uploading.LabelText")
                    case SyncManager.Downloading:
                        //% "Receiving data (%@%)"
                        return Utils.fill(qsTrId("Sync.ProgressArea.SyncStatus.Downloading.LabelText"),
                                          [progressLabel.downloadPercentage])
                    case SyncManager.Extracting:
                        //% "Data validation"
                        return qsTrId("Sync.ProgressArea.SyncStatus.Extracting.LabelText")
                    default:
                        //% "Data saving"
                        return qsTrId("Sync.ProgressArea.SyncStatus.Importing.LabelText")
                    }
                }
            }
        }
        Button {
            id: cancelButton

            objectName: "cancelSyncButton"
            anchors.top: progressCenterArea.bottom
            anchors.topMargin: px(16)
            anchors.horizontalCenter: parent.horizontalCenter
            width: px(246)
            visible: syncArea.status < SyncManager.Importing
            flat: true
            danger: true
            focus: progressArea.visible
            //% "Cancel synchronization"
            text: qsTrId("Sync.ProgressArea.Cancel.ButtonText")
            onClicked: syncArea.confirmCancel()
        }
    }

    Item {
        id: leftArea

        objectName: "leftArea"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: Math.min(Math.max(infoLabelMetrics1.maxWidth, infoFlow2.maxWidth,
                                 infoLabelMetrics3.maxWidth) + px(156), mainWindow.width / 3 * 2)
        visible: syncArea.status < SyncManager.Uploading

        ColumnLayout {
            id: descriptionColumn

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: px(52)
            anchors.rightMargin: px(52)
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: px(28)
            spacing: px(32)

            Label {
                id: descriptionTitle

                objectName: "descriptionTitle"
                Layout.fillWidth: true
                Layout.leftMargin: px(52)
                Layout.bottomMargin: px(8)
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                font: Theme.boldTitle2Font
                color: Theme.textPrimaryColor
                //% "Welcome to Vorlane"
                text: qsTrId("Sync.WelcomeArea.TitleText")
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: px(12)

                CircleLabel {
                    Layout.alignment: Qt.AlignTop
                    text: "1"

                    // The line that joins the three step circles, drawn beneath them.
                    Rectangle {
                        objectName: "stepsLine"
                        z: -1
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: parent.height / 2
                        width: px(3)
                        height: Math.max(0, descriptionColumn.height - descriptionColumn.spacing
                                         - descriptionTitle.paintedHeight - parent.height)
                        color: Theme.surfaceAccentColor
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: px(4)

                    Label {
                        Layout.fillWidth: true
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        font: Theme.boldTitle3Font
                        //% "Open Vorlane on your phone"
                        text: qsTrId("Sync.WelcomeArea.Step1.MainText")
                    }
                    LinkLabel {
                        id: infoLabel1

                        //% "If Vorlane is not installed on your phone, %@ to copy and send to your phone the link to download the app"
                        readonly property string infoText: qsTrId("Sync.WelcomeArea.Step1.ExtraText")
                        //% "click here"
                        readonly property string linkText: qsTrId("Sync.WelcomeArea.Step1.LinkText")
                        readonly property string ahref: "<a href=\"" + syncArea.installUrl
                                                        + "\" style=\"text-decoration:none; color:"
                                                        + Theme.textAccentColor.toString() + "\">%1</a>"

                        objectName: "infoLabel1"
                        Layout.fillWidth: true
                        // Rich text reports the height of its unwrapped layout.
                        Layout.preferredHeight: infoLabel1.contentHeight
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        font: Theme.regularBodyFont
                        textFormat: Text.RichText
                        linkColor: Theme.textAccentColor
                        text: Utils.fill(Format.htmlEscaped(infoLabel1.infoText),
                                         [Utils.fill(infoLabel1.ahref,
                                                     [Format.htmlEscaped(infoLabel1.linkText)])])
                        // Its one link is reached by Tab too: Return, Enter or Space copies it.
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Link
                        Accessible.name: infoLabel1.linkText
                        Keys.onReturnPressed: infoLabel1.linkActivated(syncArea.installUrl)
                        Keys.onEnterPressed: infoLabel1.linkActivated(syncArea.installUrl)
                        Keys.onSpacePressed: infoLabel1.linkActivated(syncArea.installUrl)
                        onLinkActivated: link => {
                                             clipboard.text = link
                                             //% "Link copied"
                                             showSnackbar(qsTrId("Snackbar.LinkCopiedMessage"))
                                         }

                        // Round the link alone, a ring for each line it takes.
                        Repeater {
                            model: infoLabel1.activeFocus
                                   ? Format.linkRects(infoLabel1.text, infoLabel1.font, infoLabel1.width,
                                                      infoLabel1.effectiveHorizontalAlignment)
                                   : []

                            Rectangle {
                                required property rect modelData

                                objectName: "infoLinkFocusRing"
                                // Its border in the spaces around the link.
                                x: modelData.x - px(2)
                                y: modelData.y - px(1)
                                width: modelData.width + px(4)
                                height: modelData.height + px(2)
                                radius: px(4)
                                color: "transparent"
                                border.width: px(2)
                                border.color: Theme.surfaceAccentColor
                            }
                        }
                        FontMetrics {
                            id: infoLabelMetrics1

                            readonly property int maxWidth: Math.trunc(
                                                                infoLabelMetrics1.boundingRect(
                                                                    Utils.fill(infoLabel1.infoText,
                                                                               [infoLabel1.linkText])).width)

                            font: infoLabel1.font
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: px(12)

                CircleLabel {
                    Layout.alignment: Qt.AlignTop
                    text: "2"
                }
                Flow {
                    id: infoFlow2

                    // The whole path on one line, measured once its items have their sizes.
                    property int maxWidth: 0

                    objectName: "infoFlow2"
                    Layout.fillWidth: true
                    spacing: px(4)
                    Component.onCompleted: {
                        let sum = 0
                        for (let i = 0; i < infoFlow2.children.length; ++i)
                            sum += infoFlow2.children[i].width
                        infoFlow2.maxWidth = Math.trunc(sum + infoFlow2.spacing
                                                        * Math.max(0, infoFlow2.children.length - 1))
                    }

                    Label {
                        font: Theme.boldTitle3Font
                        //% "Go to"
                        text: qsTrId("Sync.WelcomeArea.Step2.MainText")
                    }
                    RectLabel {
                        id: settingsChip

                        //% "Settings"
                        text: qsTrId("MainTabBarController.tabSettings")
                        iconSource: Theme.image("icon/28/fill/settings")
                        iconColor: Theme.textAccentColor.toString()
                    }
                    RightArrow {
                        chip: settingsChip
                    }
                    RectLabel {
                        //% "Devices"
                        text: qsTrId("SyncedDevicesContentView.title")
                        iconSource: Theme.image("icon/29/devices")
                    }
                    RightArrow {
                        chip: settingsChip
                    }
                    RectLabel {
                        //% "Link device"
                        text: qsTrId("SyncedDevicesContentView.actionButton")
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: px(12)

                CircleLabel {
                    Layout.alignment: Qt.AlignTop
                    text: "3"
                }
                Label {
                    id: infoLabel3

                    Layout.fillWidth: true
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    font: Theme.boldTitle3Font
                    //% "Point your phone's camera at this screen and scan the QR code"
                    text: qsTrId("Sync.WelcomeArea.Step3.MainText")

                    FontMetrics {
                        id: infoLabelMetrics3

                        readonly property int maxWidth: Math.trunc(
                                                            infoLabelMetrics3.boundingRect(
                                                                infoLabel3.text).width)

                        font: infoLabel3.font
                    }
                }
            }
        }
        Label {
            id: versionLabel

            objectName: "versionLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: px(24)
            font: Theme.regularFootnoteFont
            color: Theme.textSecondaryColor
            //% "Version"
            text: qsTrId("SuppportMenuTableViewController.Version") + " " + Application.version
                  + " " + App.buildNumber + " " + isDebug

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onClicked: mouse => {
                               if (mouse.modifiers & Qt.ControlModifier)
                                   clipboard.text = Messenger.net.api.uuidV5()
                               else if (mouse.modifiers & Qt.ShiftModifier)
                                   clipboard.text = Messenger.selfPkHash(true)
                           }
            }
        }
    }

    Rectangle {
        id: qrArea

        objectName: "qrArea"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: leftArea.right
        anchors.right: parent.right
        color: Theme.surfaceSystemBgColor
        visible: syncArea.status < SyncManager.Uploading

        Image {
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            horizontalAlignment: Image.AlignHCenter
            verticalAlignment: Image.AlignVCenter
            source: "qrc:/images/illustration/bg-" + Theme.currentTheme + ".png"
        }

        Column {
            id: qrColumn

            anchors.centerIn: parent
            width: qrArea.width
            spacing: px(16)

            Rectangle {
                id: qrFrame

                objectName: "qrFrame"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(Math.min(qrArea.width, qrArea.height) - px(104), px(400))
                height: qrFrame.width
                radius: px(16)
                color: "white"

                RotationIndicator {
                    objectName: "qrSpinner"
                    anchors.centerIn: parent
                    width: Math.min(px(64), Math.max(px(32), qrFrame.width - px(200)))
                    height: width
                    visible: syncArea.status < SyncManager.Ready && !qrTimeout.timedOut
                }
                Image {
                    id: qrErrorImage

                    objectName: "qrErrorImage"
                    anchors.centerIn: parent
                    visible: qrTimeout.timedOut
                    source: Theme.image("Icon/32/line/Error")
                }
                Label {
                    objectName: "qrErrorLabel"
                    anchors.top: qrErrorImage.bottom
                    anchors.topMargin: px(8)
                    width: qrFrame.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    visible: qrTimeout.timedOut
                    font: Theme.boldBodyFont
                    color: Theme.textErrorColor
                    text: syncArea.wsOnline
                          //% "There was an error"
                          ? qsTrId("Sync.QRArea.ErrorOccurred.LabelText")
                          //% "No internet connection"
                          : qsTrId("Sync.QRArea.NetworkInaccessible.LabelText")
                }
                ServerSettingsGesture {
                    id: qrGesture

                    objectName: "qrGesture"
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    onClicked: mouse => {
                                   if (!(mouse.modifiers & Qt.ShiftModifier))
                                       Messenger.sync.requestSyncId()
                               }
                    onTriggered: pushPopup("ServerSettingsPopup.qml")
                }
                Image {
                    id: qrImage

                    objectName: "qrImage"
                    anchors.fill: parent
                    anchors.margins: px(16)
                    visible: syncArea.status === SyncManager.Ready && syncArea.wsOnline
                    source: qrObj.svgString !== ""
                            ? "data:image/svg+xml;utf8," + encodeURIComponent(qrObj.svgString) : ""
                    // Decoded at the size it is shown: the code is renewed every five minutes,
                    // and a picture decoded larger holds all its pixels each time.
                    sourceSize.width: Math.ceil(qrImage.width)
                    sourceSize.height: Math.ceil(qrImage.height)
                    smooth: false
                }
            }
            Row {
                id: delayLabel

                objectName: "delayLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: px(6)
                visible: qrObj.svgString !== "" && syncArea.wsOnline

                Label {
                    font: Theme.regularBodyFont
                    color: Theme.textPrimaryColor
                    //% "Update via"
                    text: qsTrId("Sync.QRArea.UpdateTimer.LabelText")
                }
                Label {
                    id: qrTimerLabel

                    objectName: "qrTimerLabel"
                    font: Theme.boldBodyFont
                    color: Theme.textPrimaryColor
                    text: "5:00"
                    // Fixed at the width of "5:00", so the row keeps still while the digits change.
                    Component.onCompleted: qrTimerLabel.width = qrTimerLabel.paintedWidth
                }
            }
            Label {
                objectName: "qrGeneratingLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: qrObj.svgString === "" && qrTimeout.running && syncArea.wsOnline
                font: Theme.regularBodyFont
                color: Theme.textPrimaryColor
                //% "QR code generation"
                text: qsTrId("Sync.QRArea.Updating.LabelText")
            }
            Button {
                objectName: "qrUpdateButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: qrFrame.width
                highlighted: true
                visible: qrTimeout.timedOut && syncArea.wsOnline
                //% "Update QR code"
                text: qsTrId("Sync.QRArea.RequestUpdate.ButtonText")
                onClicked: {
                    qrTimeout.timedOut = false
                    qrTimeout.restart()
                    Messenger.sync.requestSyncId()
                    Messenger.sync.generateSyncPass()
                }
            }
        }

        Timer {
            id: qrTimeout

            property bool timedOut: false

            objectName: "qrTimeout"
            interval: 10000
            running: true
            onTriggered: qrTimeout.timedOut = true
        }

        QRGenerator {
            id: qrObj

            padding: 0
            // Built by the manager, empty while the id or a new password is still coming.
            content: Messenger.sync.syncLink
        }

        Timer {
            id: qrUpdateTimer

            readonly property int maxCountdown: 300
            property int countdown: qrUpdateTimer.maxCountdown

            objectName: "qrUpdateTimer"
            interval: 1000
            repeat: true
            running: syncArea.status === SyncManager.Ready && qrObj.svgString !== ""
                     && syncArea.wsOnline && !syncArea.supportSending
            onTriggered: {
                if (qrUpdateTimer.countdown > 0)
                    qrUpdateTimer.countdown -= 1
                qrTimerLabel.text = syncArea.countdownText(qrUpdateTimer.countdown)
                if (qrUpdateTimer.countdown === 0) {
                    Messenger.sync.generateSyncPass()
                    Messenger.sync.requestSyncId()
                }
            }
        }

        SupportButton {
            objectName: "supportButton"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: px(24)
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    Row {
        id: logoRow

        // Its place at the start of the line (mirrored in right-to-left layouts).
        readonly property real startX: logoRow.LayoutMirroring.enabled
                                       ? root.width - px(52) - logoRow.width : px(52)

        objectName: "logoRow"
        y: px(52)
        x: logoRow.startX
        spacing: px(12)
        state: syncArea.status >= SyncManager.Uploading ? "inprogress" : ""

        Image {
            source: Theme.image("logo vorlane/light/62-container")
            sourceSize.width: px(40)
            sourceSize.height: px(40)
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "Vorlane"
            font: Theme.boldTitle2Font
            color: Theme.textPrimaryColor
        }

        states: State {
            name: "inprogress"

            PropertyChanges {
                target: logoRow
                x: (root.width - logoRow.width) / 2
            }
        }
        transitions: Transition {
            NumberAnimation {
                property: "x"
                duration: 500
                easing.type: Easing.InOutQuad
            }
        }
    }
}
