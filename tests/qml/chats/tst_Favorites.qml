import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "ChatFixture.js" as Fixture

// The favourites page and its edit popup: the rows following the chat's PIN and hidden state,
// what each row asks the main window for, the avatar's preview only for a stored picture, and
// renaming (the default name, trimming, nothing stored when unchanged, spaces refused).
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    property var page: null

    width: 600
    height: 700

    Component {
        id: pageComponent

        FavoritesPage {
            width: 600
            height: 700
        }
    }

    TestCase {
        name: "Favorites"
        when: windowShown

        function storeFavorites(extra) {
            const set = Fixture.records()
            Fixture.addFavorites(set, 1, host.own, extra)
            compare(Fixture.store(Records, set), "")
        }

        function openPage() {
            host.page = pageComponent.createObject(host, {
                                                       "pkHash": host.own
                                                   })
            verify(host.page)
            tryVerify(() => host.page.favoritesChat.valid)
            waitForRendering(host.page)
            return host.page
        }

        function child(name) {
            return findChild(host.page, name)
        }

        function openEditPopup() {
            mouseClick(child("editButton"))
            compare(Journal.last("host", "pushPopup").arguments[0], "FavoritesEditPopup.qml")
            const popup = host.popups[host.popups.length - 1]
            tryCompare(popup, "opened", true)
            waitForRendering(host)
            return popup
        }

        function init() {
            Rig.reset()
            host.popups = []
            host.Window.window.requestActivate()
        }

        function cleanup() {
            for (let i = 0; i < host.popups.length; ++i)
                host.popups[i].destroy()
            host.popups = []
            if (host.page)
                host.page.destroy()
            host.page = null
        }

        function test_rows_data() {
            return [{
                    "tag": "plain",
                    "chat": {},
                    "pinText": "Set a PIN for chat",
                    "pinIcon": "Icon/24/fill/Lock",
                    "hideText": "Hide chat",
                    "hideIcon": "Icon/24/fill/Eye-hide",
                    "hideCall": "showHidePopup"
                }, {
                    "tag": "PIN set and hidden",
                    "chat": {
                        "pinPass": "c2FsdA==$40000$aGFzaA==",
                        "hidden": true
                    },
                    "pinText": "Unset a PIN for chat",
                    "pinIcon": "Icon/24/fill/Unlock",
                    "hideText": "Show chat",
                    "hideIcon": "Icon/24/fill/Eye-show",
                    "hideCall": "showShowPopup"
                }]
        }

        function test_rows(data) {
            storeFavorites(data.chat)
            const page = openPage()
            compare(page.title, "Favorites")
            compare(child("infoName").text, "Favorites")
            tryCompare(child("pinRow"), "text", data.pinText)
            compare(String(child("pinRow").iconSource), String(Theme.image(data.pinIcon)))
            compare(child("hideRow").text, data.hideText)
            compare(String(child("hideRow").iconSource), String(Theme.image(data.hideIcon)))

            mouseClick(child("pinRow"))
            compare(Journal.last("host", "showPinPopup").arguments[0], page.favoritesChat)
            mouseClick(child("hideRow"))
            compare(Journal.last("host", data.hideCall).arguments[0], page.favoritesChat)
            mouseClick(child("clearRow"))
            compare(Journal.last("host", "showCleanChatDialog").arguments, [host.own, "", false])
        }

        // A change made elsewhere reaches the rows.
        function test_followsTheChat() {
            storeFavorites({})
            openPage()
            compare(child("hideRow").text, "Hide chat")
            host.page.favoritesChat.updateHidden(true)
            tryCompare(child("hideRow"), "text", "Show chat")
        }

        function test_avatarPreview_data() {
            return [{
                    "tag": "stored picture",
                    "paths": {
                        "favorites": "/avatars/favorites.jpg"
                    },
                    "opens": true
                }, {
                    "tag": "initials only",
                    "paths": {},
                    "opens": false
                }]
        }

        function test_avatarPreview(data) {
            storeFavorites({})
            Messenger.avatarStorage.imagePaths = data.paths
            Messenger.chats.favoritesAvatar = Theme.image("Icon/24/fill/Lock")
            openPage()
            mouseClick(child("infoAvatar"))
            compare(Journal.count("host", "photoPreviewPopupShow"), data.opens ? 1 : 0)
            // The answer is asked again when the avatar changes.
            Messenger.avatarStorage.imagePaths = data.opens ? {} : {
                                                                      "favorites": "/avatars/favorites.jpg"
                                                                  }
            Messenger.chats.favoritesAvatar = Theme.image("Icon/24/fill/Eraser")
            mouseClick(child("infoAvatar"))
            compare(Journal.count("host", "photoPreviewPopupShow"), 1)
        }

        function test_rename_data() {
            return [{
                    "tag": "unchanged default",
                    "stored": "",
                    "typed": null,
                    "saved": null
                }, {
                    "tag": "trimmed",
                    "stored": "",
                    "typed": "  Notes  ",
                    "saved": "Notes"
                }, {
                    "tag": "same name again",
                    "stored": "Notes",
                    "typed": " Notes",
                    "saved": null
                }]
        }

        function test_rename(data) {
            storeFavorites({
                               "name": data.stored
                           })
            openPage()
            const popup = openEditPopup()
            const field = popup.nameTextField
            compare(field.text, data.stored === "" ? "Favorites" : data.stored)
            verify(field.textField.activeFocus)
            // The avatar is shown without the camera mark.
            verify(!findChild(popup, "cameraIcon").visible)
            if (data.typed !== null) {
                field.textField.selectAll()
                for (let i = 0; i < data.typed.length; ++i)
                    keyClick(data.typed[i])
            }
            keyClick(Qt.Key_Return)
            tryCompare(popup, "visible", false)
            if (data.saved === null)
                compare(Journal.count("chats", "updateFavoritesName"), 0)
            else
                compare(Journal.last("chats", "updateFavoritesName").arguments, [data.saved])
        }

        function test_spacesOnlyRefused() {
            storeFavorites({})
            openPage()
            const popup = openEditPopup()
            popup.nameTextField.text = "   "
            mouseClick(findChild(popup, "saveButton"))
            verify(popup.visible)
            compare(popup.nameTextField.text, "")
            compare(popup.nameTextField.errorText, "Required field")
            compare(Journal.count("chats", "updateFavoritesName"), 0)
        }
    }
}
