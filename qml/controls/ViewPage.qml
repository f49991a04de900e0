import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// A lighter page: a fixed header with the title, a Back button and an optional Edit button, and
// a separator along the top of the content. Back takes the page off the stack view it lies in.
T.Page {
    id: control

    property bool showEditButton: false

    signal edit

    implicitWidth: Math.max(control.implicitBackgroundWidth + control.leftInset + control.rightInset,
                            control.contentWidth + control.leftPadding + control.rightPadding,
                            control.implicitHeaderWidth, control.implicitFooterWidth)
    implicitHeight: Math.max(control.implicitBackgroundHeight + control.topInset + control.bottomInset,
                             control.contentHeight + control.topPadding + control.bottomPadding
                             + (control.implicitHeaderHeight > 0 ? control.implicitHeaderHeight + control.spacing : 0)
                             + (control.implicitFooterHeight > 0 ? control.implicitFooterHeight + control.spacing : 0))

    header: SidebarHeader {
        objectName: "pageHeader"
        title: control.title
        leftItems: [
            TextButton {
                objectName: "backButton"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                icon.source: Theme.image("Icon/28/line/Chevron (left)")
                mirrorIcon: true
                //% "Back"
                text: qsTrId("Button.Back")
                onClicked: {
                    const view = control.T.StackView.view
                    if (view && view.depth > 1 && view.currentItem === control)
                        view.pop()
                }
            }
        ]

        TextButton {
            objectName: "editButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            visible: control.showEditButton
            //% "Edit"
            text: qsTrId("edit")
            onClicked: control.edit()
        }
    }

    HorizontalLine {
        objectName: "pageSplitter"
        anchors.top: parent.top
        width: parent.width
    }
}
