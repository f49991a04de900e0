import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The item of a shared contact card: the avatar and the name the system holds for the card's
// key hash, and the caption "Contact"; the transfer face while the card file is on its way. A
// click on a downloaded card opens the person's profile, after the key hash was checked and
// the user's own card refused.
MessageWithAttachment {
    id: root

    function openContactPage(pkHash: string): void {
        cardPeer.peerId = pkHash
        cardPeer.type = PeerData.PeerTypeUser
        changeView("ContactPage.qml", {
                       "peer": cardPeer
                   })
    }

    function __click(): void {
        if (root.transferClick())
            return
        const pkHash = Messenger.files.getHashFromAttachment(root.attachmentId)
        if (pkHash === "")
            return
        //% "Error"
        const title = qsTrId("alert.error")
        if (!Messenger.contacts.validatePkHash(pkHash)) {
            //% "An error occurred while adding the contact"
            showErrorDialog(qsTrId("DocumentsTableViewDataSource.Alert.Message.Error"), title)
            return
        }
        if (Messenger.contacts.isMyContact(pkHash)) {
            //% "You can’t add yourself in contacts!"
            showErrorDialog(qsTrId("ImportContactViewController.Alert.Message.YourContact"), title)
            return
        }
        root.openContactPage(pkHash)
    }

    function __readCard(): void {
        if (root.attachmentReady && contactInfo.pkHash === "")
            Messenger.files.processContactFile(root.attachmentId)
    }

    attachmentInfo: contactInfo
    error404Category: "http"

    onAttachmentReadyChanged: root.__readCard()
    Component.onCompleted: root.__readCard()

    ContactAttachmentInfo {
        id: contactInfo

        attachmentId: root.attachmentId
    }
    UserInfo {
        id: cardUser

        pkHash: contactInfo.pkHash
    }
    Peer {
        id: cardPeer
    }

    Rectangle {
        id: card

        objectName: "contactCard"
        Layout.preferredWidth: cardRow.implicitWidth
        Layout.preferredHeight: cardRow.implicitHeight
        radius: px(8)
        color: contactInfo.state === AttachmentInfo.Error ? Theme.alpha(Theme.surfaceDividerColor, 0.5)
                                                          : Theme.alpha(Theme.surfaceDimmerAccentColor, 0.3)

        RowLayout {
            id: cardRow

            spacing: px(8)

            Item {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: px(8)
                Layout.leftMargin: px(8)
                Layout.bottomMargin: px(8)
                Layout.preferredWidth: px(40)
                Layout.preferredHeight: px(40)

                Avatar {
                    objectName: "contactAvatar"
                    anchors.fill: parent
                    visible: root.attachmentReady
                    avatarCircleMask: true
                    color: cardUser.color
                    name: cardUser.name
                    source: cardUser.pkHash !== "" && Messenger.isMyPkHash(cardUser.pkHash) ? cardUser.avatar
                                                                                            : cardUser.publicAvatar
                }
                AttachmentProgress {
                    anchors.centerIn: parent
                    visible: !root.attachmentReady
                    attachmentInfo: contactInfo
                    incoming: root.incoming
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                Layout.rightMargin: px(8)
                spacing: px(2)

                Text {
                    objectName: "contactName"
                    Layout.maximumWidth: px(300)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.regularBodyFont
                    color: Theme.textPrimaryColor
                    text: cardUser.name
                }
                Text {
                    objectName: "contactCaption"
                    textFormat: Text.PlainText
                    font: Theme.regularBodyFont
                    color: Theme.textSecondaryColor
                    //% "Contact"
                    text: qsTrId("Attachment.Type.Contact")
                }
            }
        }

        MouseArea {
            objectName: "contactPressArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.__click()
        }
    }
}
