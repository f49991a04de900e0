import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The base of the conversation's system notices: a short centred text on a rounded translucent
// label with the time at the row's right edge, no avatar, name, bubble or status. Derived items
// set contentLabel's text (rich text made only of escaped names, see nameLink) and handle its
// links; objects declared inside a derived item go into the row after the text. A narrow row
// insets the text so it wraps clear of the time. System rows cannot be selected.
GeneralMessageItem {
    id: root

    readonly property alias contentLabel: label
    readonly property alias timeLabel: time
    readonly property alias contentText: textHolder
    // Theme.textAlwaysWhiteColor as #rrggbb, the colour of name links.
    readonly property string linkColor: Qt.rgba(Theme.textAlwaysWhiteColor.r, Theme.textAlwaysWhiteColor.g,
                                                Theme.textAlwaysWhiteColor.b, 1).toString()
    readonly property int margin: time.implicitWidth + px(16) + px(16)
    readonly property bool needMargins: contentLayout.width < px(447) + root.margin + px(16)
    property real flashOpacity: 0
    default property alias content: contentLayout.data

    signal highlight

    // A bold name link in the always-white colour.
    function nameLink(href: string, name: string): string {
        return MessageActionRules.nameLink(root.linkColor, href, name)
    }

    multiSelectAvailable: false
    width: root.listView ? root.listView.width : implicitWidth

    onHighlight: {
        if (!flash.running)
            flash.start()
    }

    SequentialAnimation {
        id: flash

        NumberAnimation {
            target: root
            property: "flashOpacity"
            from: 0
            to: 0.3
            duration: 200
        }
        PauseAnimation {
            duration: 400
        }
        NumberAnimation {
            target: root
            property: "flashOpacity"
            to: 0
            duration: 600
        }
    }

    component LinkLabel: Label {
        HoverHandler {
            cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    itemContent: [
        Item {
            objectName: "systemMessageRow"
            Layout.fillWidth: true
            implicitHeight: contentLayout.implicitHeight

            Rectangle {
                objectName: "systemMessageFlash"
                anchors.fill: parent
                color: Theme.surfaceDimmerAccentColor
                opacity: root.flashOpacity
            }

            RowLayout {
                id: contentLayout

                width: parent.width
                spacing: px(16)

                Item {
                    id: textHolder

                    Layout.fillWidth: true
                    Layout.preferredHeight: label.height
                    Layout.leftMargin: root.needMargins ? root.margin : 0
                    Layout.rightMargin: root.needMargins ? root.margin : 0

                    LinkLabel {
                        id: label

                        objectName: "systemMessageText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(px(415), label.implicitWidth, textHolder.width)
                        topPadding: px(4)
                        bottomPadding: px(4)
                        leftPadding: px(16)
                        rightPadding: px(16)
                        font: Theme.regularFootnoteFont
                        color: Theme.textAlwaysWhiteColor
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        background: Rectangle {
                            radius: px(12)
                            color: Theme.surfacePillColor
                        }
                    }
                }
            }

            Label {
                id: time

                objectName: "systemMessageTime"
                anchors.right: parent.right
                anchors.rightMargin: px(16)
                anchors.verticalCenter: parent.verticalCenter
                text: root.time ? Format.messageClock(root.time) : ""
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
            }
        }
    ]
}
