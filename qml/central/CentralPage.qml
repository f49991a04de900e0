import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T
import dwel.vorlane

// The dashboard of the home tab: a scrolling column of cards built from the account's layout
// (DashboardLayout reads it), built anew whenever the layout changes. The cards lead to the own
// profile, the support chat, the friend requests, the invitation of a friend, the news and
// donation pages and the server's advertisements. The invite card's pulse runs while the page
// is the tab shown.
Page {
    id: page

    // Replaces the cards with those of data; a text that is no layout leaves them as they are.
    function updateJsonLayout(data: string): void {
        const cards = DashboardLayout.cards(data)
        if (cards === undefined)
            return
        const shown = cardList.children
        for (let i = 0; i < shown.length; ++i)
            shown[i].destroy()
        for (const card of cards) {
            if (card.card === "row")
                page.addRow(card.items)
            else
                page.cardComponent(card.card).createObject(cardList, card.card === "news"
                                                           ? {"newsUrl": card.url} : {})
        }
    }

    function addRow(items: var): void {
        const row = rowComponent.createObject(cardList)
        for (const item of items) {
            if (item.card === "ad")
                adCard.createObject(row, {"title": item.title, "deeplink": item.url})
            else
                page.cardComponent(item.card).createObject(row)
        }
    }

    function cardComponent(name: string): Component {
        switch (name) {
        case "my_contact":
            return myContactCard
        case "support":
            return supportCard
        case "news":
            return newsCard
        case "donate":
            return donateCard
        case "friend_requests":
            return friendRequestsCard
        default:
            return inviteCard
        }
    }

    // Whether the right pane shows the page of that objectName on top.
    function showsPage(name: string): bool {
        const pane = page.rightPaneStackView
        return pane && pane.currentItem ? pane.currentItem.objectName === name : false
    }

    // Scrolls so that a card reached by the keyboard is seen whole.
    function reveal(item: Item): void {
        let ancestor = item
        while (ancestor && ancestor !== cardList)
            ancestor = ancestor.parent
        if (!ancestor)
            return
        const top = item.mapToItem(cardList, 0, 0).y
        if (top < centralFlick.contentY)
            centralFlick.contentY = top
        else if (top + item.height > centralFlick.contentY + centralFlick.height)
            centralFlick.contentY = Math.min(top + item.height - centralFlick.height,
                                             centralFlick.contentHeight - centralFlick.height)
    }

    objectName: "centralPage"
    showBackButton: false
    //% "Home"
    title: qsTrId("MainTabBarController.tabMain")

    Component.onCompleted: {
        console.debug("Initialize CentralPage")
        page.updateJsonLayout(Messenger.account.dashboardLayout)
    }

    Connections {
        target: Messenger.account

        function onDashboardLayoutChanged(data) {
            console.debug("Dashboard layout changed", data)
            page.updateJsonLayout(data)
        }
    }

    Connections {
        target: page.Window.window

        function onActiveFocusItemChanged() {
            page.reveal(page.Window.activeFocusItem)
        }
    }

    Flickable {
        id: centralFlick

        objectName: "centralFlick"
        anchors.fill: parent
        contentHeight: cardList.implicitHeight
        clip: true
        interactive: centralFlick.contentHeight > centralFlick.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        T.ScrollBar.vertical: AutoHideScrollBar {}

        ColumnLayout {
            id: cardList

            objectName: "centralContent"
            x: px(8)
            width: centralFlick.width - px(16)
            spacing: px(8)
        }
    }

    Component {
        id: rowComponent

        RowLayout {
            Layout.fillWidth: true
            spacing: px(8)
        }
    }

    Component {
        id: myContactCard

        CentralCard {
            objectName: "myContactCard"
            onClicked: {
                if (!page.showsPage("myProfilePage"))
                    changeView("MyProfilePage.qml")
            }

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: px(56)

                UserInfo {
                    id: ownInfo

                    Component.onCompleted: ownInfo.pkHash = Messenger.selfPkHash()
                }

                RowLayout {
                    anchors.fill: parent
                    spacing: px(12)

                    Avatar {
                        objectName: "myContactAvatar"
                        Layout.preferredWidth: px(60)
                        Layout.preferredHeight: px(60)
                        Layout.alignment: Qt.AlignVCenter
                        name: ownInfo.name
                        color: ownInfo.color
                        source: ownInfo.avatar
                    }

                    Column {
                        id: texts

                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        spacing: px(2)

                        UserNameLabel {
                            objectName: "myContactTitle"
                            width: texts.width
                            elide: Text.ElideRight
                            wrapMode: Text.NoWrap
                            font: Theme.boldBodyFont
                            color: Theme.textPrimaryColor
                            //% "My contact"
                            text: qsTrId("MainTabBarController.myContact")
                        }

                        Label {
                            width: texts.width
                            wrapMode: Text.Wrap
                            font: Theme.regularFootnoteFont
                            color: Theme.textSecondaryColor
                            //% "Your quick way to add friends"
                            text: qsTrId("CentralPage.MyContact.description")
                        }
                    }

                    ColorizedImage {
                        Layout.alignment: Qt.AlignVCenter
                        source: Theme.image("Icon/16/line/Chevron (right)")
                        color: Theme.textTertiaryColor
                        opacity: 0.3
                        rotation: page.mirrored ? 180 : 0
                    }
                }
            }
        }
    }

    Component {
        id: supportCard

        CentralCard {
            id: card

            objectName: "supportCard"
            topMargin: px(8)
            bottomMargin: px(8)
            Layout.preferredHeight: supportLabel.implicitHeight + px(27)
            onClicked: {
                const chatId = Messenger.support.supportGroup.peerId
                // Until the support group is found there is no chat to open.
                if (chatId !== "")
                    openChat(chatId, PeerData.PeerTypeGroup, false)
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: px(29)
                spacing: px(16)

                Image {
                    Layout.alignment: Qt.AlignVCenter
                    source: "image://avatar/support"
                    sourceSize: Qt.size(px(29), px(29))
                }

                Label {
                    id: supportLabel

                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    font: Theme.boldBodyFont
                    color: Theme.textPrimaryColor
                    wrapMode: Text.Wrap
                    //% "Vorlane Support"
                    text: qsTrId("ChatListViewController.SupportNameVorlane")
                }

                ColorizedImage {
                    Layout.alignment: Qt.AlignVCenter
                    source: Theme.image("Icon/16/line/Chevron (right)")
                    color: Theme.textTertiaryColor
                    opacity: 0.3
                    rotation: page.mirrored ? 180 : 0
                }
            }
        }
    }

    Component {
        id: newsCard

        CentralCard {
            property string newsUrl: DashboardLayout.newsAddress

            objectName: "newsCard"
            topMargin: px(8)
            bottomMargin: px(8)
            Layout.preferredHeight: newsLabel.implicitHeight + px(27)
            onClicked: Qt.openUrlExternally(newsUrl)

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: px(29)
                spacing: px(16)

                Image {
                    Layout.alignment: Qt.AlignVCenter
                    source: Theme.image("Icon/29/News")
                    sourceSize: Qt.size(px(29), px(29))
                }

                Label {
                    id: newsLabel

                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    font: Theme.boldBodyFont
                    color: Theme.textPrimaryColor
                    wrapMode: Text.Wrap
                    //% "Vorlane News"
                    text: qsTrId("CentralPage.VorlaneNews")
                }

                ColorizedImage {
                    Layout.alignment: Qt.AlignVCenter
                    source: Theme.image("Icon/20/line/External_link")
                    color: Theme.textTertiaryColor
                    opacity: 0.3
                }
            }
        }
    }

    Component {
        id: donateCard

        CentralCard {
            objectName: "donateCard"
            clickable: false
            Layout.bottomMargin: px(8)

            TextButton {
                objectName: "donateButton"
                Layout.fillWidth: true
                Layout.preferredHeight: px(40)
                type: TextButton.TypePrimary
                icon.source: Theme.image("Icon/24/fill/like")
                //% "Donate"
                text: qsTrId("SettingsView.Donate.button")
                onClicked: Qt.openUrlExternally(DashboardLayout.donationAddress)

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }

            Label {
                Layout.fillWidth: true
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                horizontalAlignment: Text.AlignHCenter
                font: Theme.regularFootnoteFont
                color: Theme.textPrimaryColor
                //% "Your support helps us make Vorlane better. Thank you!"
                text: qsTrId("SettingsView.Donate.description")
            }
        }
    }

    Component {
        id: friendRequestsCard

        CentralCard {
            id: card

            readonly property int count: Messenger.contacts.newRequestsCount

            objectName: "friendRequestsCard"
            Layout.maximumWidth: cardList.width / 2 - px(4)
            Layout.preferredHeight: px(104)
            onClicked: {
                navigationBar.currentIndex = 0
                contactsView.openContactsPage(1)
                contactsView.openRequetsPage(0)
            }

            Label {
                Layout.fillWidth: true
                font: Theme.boldBodyFont
                color: Theme.textPrimaryColor
                wrapMode: Text.Wrap
                //% "Friend requests"
                text: qsTrId("CentralPage.FirendRequestsLabel")
            }

            ClippingRadius {
                parent: card.rootItem
                anchors.fill: parent
                radius: card.radius
                // Opaque, so that the software scene graph cuts it to the card's corners too.
                color: card.color
                border.width: card.border.width
                border.color: card.border.color

                Rectangle {
                    // In the trailing corner.
                    x: page.mirrored ? px(22) - width / 2 : parent.width - px(22) - width / 2
                    y: parent.height - px(22) - height / 2
                    width: px(60)
                    height: px(60)
                    radius: px(30)
                    color: Theme.alpha(Theme.surfaceButtonStatusTertiaryHoverColor, 0.1)

                    ColorizedImage {
                        anchors.centerIn: parent
                        source: Theme.image("Icon/28/fill/tabbar_users")
                        sourceSize: Qt.size(px(32), px(32))
                        color: Theme.textAccentColor
                    }
                }

                Rectangle {
                    objectName: "requestsBadge"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: px(16)
                    anchors.bottomMargin: px(16)
                    height: px(24)
                    width: height > countLabel.width ? height : countLabel.width + px(12)
                    radius: px(12)
                    color: Theme.textErrorColor
                    visible: card.count !== 0

                    Label {
                        id: countLabel

                        objectName: "requestsCount"
                        anchors.centerIn: parent
                        font: Theme.boldTitle3Font
                        color: Theme.textAlwaysWhiteColor
                        text: card.count > 99 ? "99+" : String(card.count)
                    }
                }
            }
        }
    }

    Component {
        id: inviteCard

        CentralCard {
            id: card

            objectName: "inviteCard"
            Layout.maximumWidth: cardList.width / 2 - px(4)
            Layout.preferredHeight: px(104)
            color: Theme.surfaceAccentColor
            onClicked: {
                if (!page.showsPage("invitationPage"))
                    changeView("InvitationPage.qml")
            }

            Label {
                Layout.fillWidth: true
                font: Theme.boldBodyFont
                color: Theme.textAlwaysWhiteColor
                wrapMode: Text.Wrap
                //% "Invite a friend"
                text: qsTrId("CentralPage.FirendInviteLabel")
            }

            ClippingRadius {
                parent: card.rootItem
                anchors.fill: parent
                radius: card.radius
                // Opaque, so that the software scene graph cuts it to the card's corners too.
                color: card.color
                border.width: card.border.width
                border.color: card.border.color

                Rectangle {
                    id: outerCircle

                    property real colorOpacity: 0.12

                    objectName: "pulseCircle"
                    // In the trailing corner.
                    x: page.mirrored ? px(22) - width / 2 : parent.width - px(22) - width / 2
                    y: parent.height - px(22) - height / 2
                    width: px(60)
                    height: width
                    radius: width / 2
                    color: Theme.alpha(Theme.surfaceLower3Color, outerCircle.colorOpacity)

                    ParallelAnimation {
                        objectName: "pulse"
                        running: page.tabShown
                        loops: Animation.Infinite

                        NumberAnimation {
                            target: outerCircle
                            property: "width"
                            from: px(60)
                            to: px(300)
                            duration: 2000
                        }
                        NumberAnimation {
                            target: outerCircle
                            property: "colorOpacity"
                            from: 0.12
                            to: 0
                            duration: 2000
                        }
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        width: px(60)
                        height: px(60)
                        radius: px(30)
                        color: Theme.alpha(Theme.surfaceLower3Color, 0.15)

                        ColorizedImage {
                            anchors.centerIn: parent
                            source: Theme.image("Icon/24/Fill/Add_user_large")
                            sourceSize: Qt.size(px(32), px(32))
                            color: Theme.textAlwaysWhiteColor
                        }
                    }
                }
            }
        }
    }

    Component {
        id: adCard

        MouseArea {
            id: ad

            property string title: ""
            property string deeplink: ""

            objectName: "adCard"
            Layout.topMargin: px(8)
            Layout.maximumWidth: cardList.width / 2 - px(4)
            Layout.fillWidth: true
            Layout.preferredHeight: px(104)
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            // Only a web address the layout named opens.
            function activate(): void {
                if (ad.deeplink !== "")
                    Qt.openUrlExternally(ad.deeplink)
            }

            activeFocusOnTab: true
            onClicked: ad.activate()
            Keys.onReturnPressed: ad.activate()
            Keys.onEnterPressed: ad.activate()
            Keys.onSpacePressed: ad.activate()

            ClippingRadius {
                anchors.fill: parent
                radius: px(12)
                color: "#0F1013"
                border.width: ad.activeFocus ? px(2) : 0
                border.color: Theme.textAccentColor

                Shape {
                    anchors.fill: parent

                    ShapePath {
                        strokeColor: "transparent"
                        fillGradient: LinearGradient {
                            x1: ad.width
                            y1: 0
                            x2: 0
                            y2: ad.height

                            GradientStop {
                                position: 0.0
                                color: "#903C68FF"
                            }
                            GradientStop {
                                position: 1.0
                                color: "#00000000"
                            }
                        }
                        PathSvg {
                            path: "M 0 0 H " + ad.width + " V " + ad.height + " H 0 Z"
                        }
                    }
                }

                Image {
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: px(32)
                    source: Theme.image("Illustration/Mapbase")
                    fillMode: Image.PreserveAspectFit
                    horizontalAlignment: Image.AlignRight
                }

                Shape {
                    anchors.fill: parent

                    ShapePath {
                        strokeColor: "transparent"
                        fillGradient: LinearGradient {
                            x1: 0
                            y1: 0
                            x2: 0
                            y2: ad.height

                            GradientStop {
                                position: 0.0
                                color: "#0008090B"
                            }
                            GradientStop {
                                position: 1.0
                                color: "#09090B"
                            }
                        }
                        PathSvg {
                            path: "M 0 0 H " + ad.width + " V " + ad.height + " H 0 Z"
                        }
                    }
                }

                Label {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: px(16)
                    font: Theme.boldBodyFont
                    color: Theme.textAlwaysWhiteColor
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: ad.title
                }
            }
        }
    }
}
