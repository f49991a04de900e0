import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The base of every screen of the main window: a header with a centred title, the Back button
// (or, on a page without one, the question-mark button that opens the welcome popup), the Edit
// button and the screen's own header items; a separator along the top of the content; the
// chain by which the main window takes related right-pane pages off together; and the note that
// a call is already active.
T.Page {
    id: control

    property bool showEditButton: false
    // Written by the right pane's stack view each time the page comes on top.
    property bool hasPagesBelow: true
    property bool showBackButton: control.hasPagesBelow
    property bool showHeader: true
    // The chain of right-pane pages this page belongs to; "" for none.
    property string pageChain: ""
    property alias rightItems: sidebarHeader.rightItems
    property alias leftItems: sidebarHeader.leftItems
    // The right pane, handed to the left-column lists by the main window.
    property var rightPaneStackView
    property var appWindow: mainWindow
    // Set by the main window's removeViews on a page of a chain being removed that cannot go yet:
    // the page removes its chain when it next becomes the active page.
    property bool removeWhenOnTop: false
    // The page is the tab a StackLayout shows: as its child, or as the page of the main window's
    // loader that builds a tab on its first visit.
    readonly property bool tabShown: StackLayout.isCurrentItem
                                     || (control.parent instanceof Loader
                                         && control.parent.StackLayout.isCurrentItem)
    property alias headerLeftPadding: sidebarHeader.leftPadding
    property alias headerRightPadding: sidebarHeader.rightPadding
    property alias headerTopPadding: sidebarHeader.topPadding
    property alias headerBottomPadding: sidebarHeader.bottomPadding
    property bool showSplitter: true
    property bool showBeta: !control.showBackButton
    readonly property bool isChatPage: false
    // The call-already-active note now shown, or null.
    property var tooltipObject: null

    signal edit
    signal back

    // Shows the call-already-active note px(8) under item (an item of the page at any depth),
    // replacing the one shown before.
    function showCallAlreadyActive(item: Item): void {
        if (control.tooltipObject)
            control.tooltipObject.destroy()
        const tooltip = tooltipComponent.createObject(control, {
                                                          "item": item
                                                      })
        control.tooltipObject = tooltip
        tooltip.closed.connect(() => {
                                   if (control.tooltipObject === tooltip)
                                       control.tooltipObject = null
                                   tooltip.destroy()
                               })
    }

    implicitWidth: Math.max(control.implicitBackgroundWidth + control.leftInset + control.rightInset,
                            control.contentWidth + control.leftPadding + control.rightPadding,
                            control.implicitHeaderWidth, control.implicitFooterWidth)
    implicitHeight: Math.max(control.implicitBackgroundHeight + control.topInset + control.bottomInset,
                             control.contentHeight + control.topPadding + control.bottomPadding
                             + (control.implicitHeaderHeight > 0 ? control.implicitHeaderHeight + control.spacing : 0)
                             + (control.implicitFooterHeight > 0 ? control.implicitFooterHeight + control.spacing : 0))

    T.StackView.onActivated: {
        if (control.removeWhenOnTop)
            removeViews(control.pageChain)
    }

    header: SidebarHeader {
        id: sidebarHeader

        objectName: "pageHeader"
        title: control.title
        visible: control.showHeader
        leftItems: [
            Rectangle {
                objectName: "betaButton"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: px(28)
                height: px(28)
                radius: px(8)
                color: Theme.alpha(Theme.surfaceUpper1Color, 0.18)
                border.width: activeFocus ? px(2) : 0
                border.color: Theme.textAccentColor
                visible: control.showBeta
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                //% "About the beta"
                Accessible.name: qsTrId("Page.BetaButton")
                Keys.onReturnPressed: betaArea.clicked(null)
                Keys.onEnterPressed: betaArea.clicked(null)
                Keys.onSpacePressed: betaArea.clicked(null)

                ColorizedImage {
                    anchors.centerIn: parent
                    source: Theme.image("Icon/20/line/question")
                    color: Theme.textSecondaryColor
                }
                MouseArea {
                    id: betaArea

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: {
                        oddBetaAnimation = !oddBetaAnimation
                        pushPopup("BetaPopup.qml")
                    }
                }
            },
            TextButton {
                objectName: "backButton"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                visible: control.showBackButton
                icon.source: Theme.image("Icon/28/line/Chevron (left)")
                mirrorIcon: true
                //% "Back"
                text: qsTrId("Button.Back")
                onClicked: control.back()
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
        visible: control.showSplitter
    }

    Component {
        id: tooltipComponent

        CallAlreadyActiveTooltip {
            id: tooltip

            // Under the item, following it; across, placed once (below).
            y: tooltip.item ? tooltip.item.parent.mapToItem(control, tooltip.item.x, tooltip.item.y).y
                              + tooltip.item.height + px(8) : 0
            z: 1

            Component.onCompleted: {
                const left = tooltip.item ? tooltip.item.parent.mapToItem(control, tooltip.item.x, 0).x : 0
                tooltip.x = left + tooltip.width > control.width ? control.width - tooltip.width - px(24) : left
            }
        }
    }
}
