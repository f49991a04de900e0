import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The tab pages of the left column, one shown at a time; a tab change also sets the right pane's
// page. Each page is built on its tab's first visit (the chats, shown at start, at once) and kept
// from then on. The pages not shown at start are named by their files, so that their documents
// load with the page; their paths are read relative to the window's document.
StackLayout {
    id: stackLayout

    required property QtObject window
    required property RightPaneStackView pane
    required property RightPaneNavigation navigation
    // The tab pages, null until their tab is first shown.
    readonly property var contactsView: contactsTab.item
    readonly property ChatsPage chatView: chatsTab.item as ChatsPage
    readonly property var callsView: callsTab.item
    readonly property var settingsView: settingsTab.item

    function changeCurrentIndex(newIndex: int): void {
        stackLayout.currentIndex = newIndex
        const pane = stackLayout.pane
        switch (newIndex) {
        case 0:
            removeViews("settings")
            if (!(pane.currentItem instanceof ContactsPlaceholderPage)
                    && !stackLayout.navigation.isPeerPage(pane.currentItem))
                replaceView("./contacts/ContactsPlaceholderPage.qml")
            break
        case 1:
            removeViews("settings")
            if (!(pane.currentItem instanceof PlaceholderPage)
                    && !stackLayout.navigation.isPeerPage(pane.currentItem))
                replaceView("PlaceholderPage.qml")
            break
        case 2:
            if (!(pane.currentItem instanceof MyProfilePage)) {
                removeViews("settings")
                changeView("MyProfilePage.qml")
            }
            break
        case 4:
            stackLayout.settingsView.currentTab = SettingsPage.SettingsTab.MyProfile
            if (!(pane.currentItem instanceof MyProfilePage))
                changeView("MyProfilePage.qml")
            break
        }
    }

    function __page(document: string): url {
        return Qt.resolvedUrl(document, stackLayout.window)
    }

    objectName: "stackLayout"
    currentIndex: 1

    Loader {
        id: contactsTab

        objectName: "contactsTab"
        active: stackLayout.currentIndex === 0 || contactsTab.item !== null
        Component.onCompleted: contactsTab.setSource(stackLayout.__page("ContactsPage.qml"), {
                                                         "objectName": "contactsView",
                                                         "rightPaneStackView": stackLayout.pane
                                                     })
    }
    Loader {
        id: chatsTab

        objectName: "chatsTab"
        active: stackLayout.currentIndex === 1 || chatsTab.item !== null

        sourceComponent: ChatsPage {
            objectName: "chatView"
            rightPaneStackView: stackLayout.pane
        }
    }
    Loader {
        id: centralTab

        objectName: "centralTab"
        active: stackLayout.currentIndex === 2 || centralTab.item !== null
        Component.onCompleted: centralTab.setSource(stackLayout.__page("central/CentralPage.qml"), {
                                                        "objectName": "centralView",
                                                        "rightPaneStackView": stackLayout.pane
                                                    })
    }
    Loader {
        id: callsTab

        objectName: "callsTab"
        active: stackLayout.currentIndex === 3 || callsTab.item !== null
        Component.onCompleted: callsTab.setSource(stackLayout.__page("calls/CallsPage.qml"), {
                                                      "objectName": "callsView"
                                                  })
    }
    Loader {
        id: settingsTab

        objectName: "settingsTab"
        active: stackLayout.currentIndex === 4 || settingsTab.item !== null
        Component.onCompleted: settingsTab.setSource(stackLayout.__page("SettingsPage.qml"), {
                                                         "objectName": "settingsView",
                                                         "rightPaneStackView": stackLayout.pane
                                                     })
    }
}
