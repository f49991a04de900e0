import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test

// The window's containers as a user meets them: a split view of a page with search over a list
// in selection mode and the right pane's stack, a pushed page with its header and a placeholder,
// the snackbar over it all, and the page with search in search mode beside the empty right pane;
// both themes and Arabic.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"
    readonly property var names: host.arabic ? ["آنا", "بوريس", "فيرا", "غريغوري", "داريا", "يفغيني"]
                                             : ["Anna", "Boris", "Vera", "Gregory", "Daria", "Evgeny"]

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Component {
        id: callRow

        Item {
            implicitHeight: 56

            Label {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 16
                font: Theme.regularBodyFont
                text: model.modelData
            }
        }
    }

    Component {
        id: placeholderPage

        Item {
            property bool hasPagesBelow
            property bool showBackButton: hasPagesBelow

            signal back

            Placeholder {
                objectName: "paneHint"
                anchors.centerIn: parent
                label: host.arabic ? "اختر من تود مراسلته" : "Choose who you would like to write to"
            }
        }
    }

    Component {
        id: profilePage

        Page {
            objectName: "profilePage"
            title: host.arabic ? "جهات الاتصال" : "Contacts"
            showEditButton: true
            rightItems: [
                ToolButton {
                    objectName: "addButton"
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    icon.source: Theme.image("Icon/24/line/add_contact")
                    flat: true
                }
            ]

            Placeholder {
                objectName: "contactsPlaceholder"
                anchors.centerIn: parent
                source: "qrc:/images/illustration/contacts.svg"
                label: host.arabic ? "ليست لديك جهات اتصال بعد" : "You don't have any contacts yet"
                description: host.arabic ? "أضف جهة اتصال برابطها لتبدأ محادثة مشفرة معها"
                                         : "Add a contact by their link to start an encrypted chat with them"
            }
        }
    }

    Component {
        id: snackbarComponent

        Snackbar {
            objectName: "snackbar"
            z: 10
        }
    }

    SplitView {
        id: split

        anchors.fill: parent

        PageWithSearch {
            id: callsPage

            objectName: "callsPage"
            SplitView.preferredWidth: 375
            SplitView.minimumWidth: 300
            showBackButton: false
            title: host.arabic ? "المكالمات" : "Calls"
            rightItems: [
                ToolButton {
                    objectName: "sortButton"
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    icon.source: Theme.image("Icon/24/line/sort-by-date")
                    flat: true
                }
            ]

            MultiSelectListView {
                id: calls

                objectName: "callList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: host.names.filter(name => name.toLowerCase().includes(callsPage.searchFilter.toLowerCase()))
                mode: MultiSelectListView.ViewMode.ModeMultiSelect
                itemDelegate: callRow
                splitterLeftPadding: 16
            }
        }
        RightPaneStackView {
            id: rightPane

            objectName: "rightPane"
            SplitView.fillWidth: true
        }
    }

    ScreenTest {
        id: screen

        name: "Pages"

        property var bar: null
        // Each picture of the first shot shows a new bar at full opacity.
        property bool withSnackbar: false
        // Each picture of the second shot searches in its language.
        property bool withSearch: false

        function prepare(language: string, theme: string): void {
            if (withSnackbar)
                showSnackbar()
            if (withSearch) {
                const text = language === "ar" ? "يا" : "an"
                findChild(callsPage, "searchField").text = text
                tryCompare(callsPage, "searchFilter", text, 2000)
                callsPage.searching = false
                verify(calls.count > 0 && calls.count < host.names.length)
            }
        }
        function showSnackbar() {
            if (bar)
                bar.destroy()
            bar = snackbarComponent.createObject(host, {
                                                     "text": host.arabic ? "تم نسخ الرابط" : "Link copied"
                                                 })
            tryVerify(() => bar.opacity === 1, 2000)
        }

        // Whether the chevron drawn in rect (window coordinates) of the picture at path points
        // to the right: the row through its middle reaches further right than a row near its top.
        function pointsRight(path, rect) {
            const background = pixelAt(path, rect.x, rect.y)
            const lit = (x, y) => {
                const seen = pixelAt(path, x, y)
                return Math.abs(seen.r - background.r) + Math.abs(seen.g - background.g)
                        + Math.abs(seen.b - background.b) > 0.3
            }
            const rightmost = y => {
                for (let x = rect.x + rect.width - 1; x >= rect.x; --x)
                    if (lit(x, y))
                        return x
                return -1
            }
            const middle = rightmost(Math.round(rect.y + rect.height / 2))
            const upper = rightmost(Math.round(rect.y + rect.height * 0.3))
            verify(middle >= 0 && upper >= 0, "no chevron in " + JSON.stringify(rect))
            return middle > upper
        }

        function init() {
            rightPane.clear()
            rightPane.push(placeholderPage, {}, QQC.StackView.Immediate)
        }

        function test_pagesWithHeaderAndSnackbar() {
            rightPane.push(profilePage, {}, QQC.StackView.Immediate)
            calls.setChecked(1, true)
            calls.setChecked(3, true)
            withSnackbar = true
            shoot("pages", (language, theme) => {
                      const rtl = language === "ar"
                      const pane = rightPane.mapToItem(null, 0, 0)
                      const back = findChild(rightPane.currentItem.header, "backButton")
                      const snackbar = bar
                                // The toast's text reads at 4.5:1, and in the light theme the toast stands
                      // out at 3:1 from the window and from the white cards it may lie over.
                      const text = findChild(snackbar, "snackbarText").color
                      verify(Rig.contrast(text, snackbar.color) >= 4.5, theme + ": toast text")
                      if (theme === "light")
                          for (const under of [Theme.surfaceBgColor, Theme.surfaceLowerColor])
                              verify(Rig.contrast(snackbar.color, under) >= 3, theme + ": toast on " + under)
                      return {
                          "apart": ["backButton", "editButton", "addButton", "sortButton", "betaButton",
                                    "contactsPlaceholder", "searchField"],
                          "geometry": {
                              "backButton": {"x": rtl ? pane.x + rightPane.width - 16 - back.width : pane.x + 16},
                              "betaButton": {"x": rtl ? 1280 - 16 - 28 : 16, "width": 28, "height": 28},
                              "snackbar": {"x": (1280 - snackbar.width) / 2, "y": 44},
                              "callList": {"x": rtl ? 1280 - 375 : 0, "width": 375},
                              "editButton": {"y": (56 - findChild(rightPane.currentItem.header, "editButton").height) / 2}
                          }
                      }
                  })
            withSnackbar = false
            bar.destroy()
            bar = null
            // Back points the way it leads: to the left, and to the right in Arabic (where it
            // stands mirrored to its place in English).
            waitForItemPolished(split)
            waitForRendering(host)
            const icon = findChild(findChild(rightPane.currentItem.header, "backButton"), "textButtonIcon")
            const inPane = icon.mapToItem(rightPane, 0, 0)
            const pane = rightPane.mapToItem(null, 0, 0)
            const at = Qt.point(pane.x + inPane.x, pane.y + inPane.y)
            const rect = Qt.rect(Math.round(at.x), Math.round(at.y), icon.width, icon.height)
            for (const shot of ["en-dark", "en-light", "ar-dark", "ar-light"]) {
                const mirrored = shot.startsWith("ar")
                const place = mirrored ? Qt.rect(1280 - rect.x - rect.width, rect.y, rect.width, rect.height) : rect
                compare(pointsRight(screen.shots[shot], place), mirrored, shot)
            }
        }

        function test_searchBesideTheEmptyPane() {
            calls.mode = MultiSelectListView.ViewMode.ModeView
            callsPage.searchDelay = 50
            callsPage.focusToSearch()
            withSearch = true
            shoot("search", (language, theme) => {
                      const rtl = language === "ar"
                      const hint = findChild(rightPane, "paneHint")
                      const clear = findChild(callsPage, "clearButton")
                      return {
                          "apart": ["searchField", "callList", "paneHint"],
                          "geometry": {
                              "clearButton": {"x": rtl ? 1280 - 375 + 16 + 10 : 375 - 16 - 10 - clear.width},
                              "paneHint": {"x": (rtl ? 0 : 375) + (1280 - 375 - hint.width) / 2},
                              "callList": {"height": 800 - 57 - 53}
                          }
                      }
                  })
            withSearch = false
        }
    }
}
