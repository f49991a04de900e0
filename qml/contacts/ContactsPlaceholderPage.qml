import QtQuick
import dwel.vorlane

// The right pane of the contacts tab while no contact, chat or group is open: two numbered steps
// to add a contact, joined by a line that grows with the first step's text. Nothing on it reacts
// to a click: the add-contact icon of the second step is a picture of the contacts page's button.
Item {
    id: page

    // Written by the right pane; the page draws no Back button, but Escape takes it back when
    // pages lie below it.
    property bool hasPagesBelow: false
    property bool showBackButton: page.hasPagesBelow

    signal back

    objectName: "contactsPlaceholderPage"

    Column {
        objectName: "addingHint"
        anchors.centerIn: parent
        width: px(368)
        spacing: px(40)

        Label {
            objectName: "addingHintTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.boldTitle2Font
            color: Theme.textSecondaryColor
            //% "To add a new contact:"
            text: qsTrId("ContactAddingHint.Title")
        }

        Row {
            width: parent.width
            spacing: px(12)

            Item {
                objectName: "stepRail"
                width: px(40)
                height: steps.height

                Rectangle {
                    id: firstCircle

                    objectName: "firstStepCircle"
                    anchors.top: parent.top
                    width: px(40)
                    height: px(40)
                    radius: px(20)
                    color: Theme.textAccentColor

                    Label {
                        anchors.centerIn: parent
                        font: Theme.boldTitle3Font
                        color: Theme.textAlwaysWhiteColor
                        text: "1"
                    }
                }
                Rectangle {
                    objectName: "stepLine"
                    anchors.top: firstCircle.bottom
                    anchors.bottom: secondCircle.top
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: px(1.5)
                    color: Theme.textAccentColor
                }
                Rectangle {
                    id: secondCircle

                    objectName: "secondStepCircle"
                    y: secondStep.y
                    width: px(40)
                    height: px(40)
                    radius: px(20)
                    color: Theme.textAccentColor

                    Label {
                        anchors.centerIn: parent
                        font: Theme.boldTitle3Font
                        color: Theme.textAlwaysWhiteColor
                        text: "2"
                    }
                }
            }

            Column {
                id: steps

                width: parent.width - px(40) - parent.spacing
                spacing: px(32)

                Label {
                    objectName: "firstStep"
                    width: parent.width
                    wrapMode: Text.Wrap
                    font: Theme.boldTitle3Font
                    color: Theme.textPrimaryColor
                    //% "Request a link to the contact from your conversation partner"
                    text: qsTrId("ContactAddingHint.FirstStep")
                }
                Column {
                    id: secondStep

                    objectName: "secondStep"
                    width: parent.width

                    Row {
                        objectName: "secondStepStartRow"
                        // A column does not mirror: the anchor puts the row at the leading edge.
                        anchors.left: parent.left
                        spacing: px(8)

                        Label {
                            id: tapLabel

                            objectName: "secondStepStart"
                            font: Theme.boldTitle3Font
                            color: Theme.textPrimaryColor
                            //% "Click the icon"
                            text: qsTrId("ContactAddingHint.SecondStep.PartOne")
                        }
                        ColorizedImage {
                            objectName: "addContactIcon"
                            anchors.verticalCenter: tapLabel.verticalCenter
                            source: Theme.image("Icon/24/line/add_contact")
                            color: Theme.textAccentColor
                        }
                    }
                    Label {
                        objectName: "secondStepEnd"
                        width: parent.width
                        wrapMode: Text.Wrap
                        font: Theme.boldTitle3Font
                        color: Theme.textPrimaryColor
                        //% "and paste the link"
                        text: qsTrId("ContactAddingHint.SecondStep.PartTwo")
                    }
                }
            }
        }
    }
}
