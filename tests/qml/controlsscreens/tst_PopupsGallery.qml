import QtQuick
import QtTest
import dwel.vorlane
import dwel.vorlane.controls
import vorlane.test
import "Probe.js" as Probe

// A popup, a dialog and a context menu as a user meets them, in both themes and Arabic: the popup
// and the dialog over the dimmed window, the menu in a window of its own at the pointer (to its
// left in Arabic), with its first and last items rounded and its danger item red.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"
    // Where the menu is opened, in the window's coordinates: the pointer of a right click.
    readonly property point pointer: Qt.point(640, 260)

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Label {
        objectName: "behind"
        x: 40
        y: 40
        font: Theme.boldTitle3Font
        text: host.arabic ? "الدردشات" : "Chats"
    }

    Popup {
        id: popup

        width: 420

        Column {
            width: parent.width
            spacing: 16

            Label {
                objectName: "popupTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                font: Theme.boldTitle3Font
                text: host.arabic ? "كلمة مرور الإخفاء" : "Hiding password"
            }
            Label {
                objectName: "popupText"
                width: parent.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                text: host.arabic ? "تظهر الدردشات المخفية فقط عند كتابة كلمة المرور في البحث."
                                  : "Hidden chats show only while the password is typed into the search."
            }
            Button {
                objectName: "popupButton"
                width: parent.width
                highlighted: true
                text: host.arabic ? "تم" : "Done"
            }
        }
    }

    Dialog {
        id: dialog

        title: host.arabic ? "مسح سجل الدردشة؟" : "Clear chat history?"
        headerLabel.bottomPadding: 12
        height: implicitHeight
        buttons: [
            Button {
                objectName: "dialogCancel"
                width: 138
                text: host.arabic ? "إلغاء" : "Cancel"
            },
            Button {
                objectName: "dialogConfirm"
                width: 138
                danger: true
                text: host.arabic ? "مسح" : "Clean"
            }
        ]

        Label {
            objectName: "dialogMessage"
            width: 280
            anchors.horizontalCenter: parent.horizontalCenter
            bottomPadding: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.regularBodyFont
            text: host.arabic ? "ستُحذف الرسائل من هذا الجهاز." : "The messages are removed from this device."
        }
    }

    PopupMenu {
        id: menu

        MenuItem {
            objectName: "menuReply"
            icon.source: Theme.image("Icon/16/line/answer")
            font: Theme.regularBodyFont
            text: host.arabic ? "رد" : "Reply"
        }
        MenuItem {
            objectName: "menuCopy"
            icon.source: Theme.image("Icon/16/line/copy")
            font: Theme.regularBodyFont
            text: host.arabic ? "نسخ" : "Copy"
        }
        MenuItem {
            objectName: "menuForward"
            icon.source: Theme.image("Icon/16/line/forward")
            font: Theme.regularBodyFont
            enabled: false
            text: host.arabic ? "إعادة توجيه" : "Forward"
        }
        MenuItem {
            objectName: "menuDelete"
            icon.source: Theme.image("Icon/16/line/trash")
            font: Theme.regularBodyFont
            danger: true
            text: host.arabic ? "حذف للجميع" : "Delete for everyone"
        }
    }

    WindowFocus {
        id: mainFocus

        window: host.Window.window
    }

    ScreenTest {
        id: screen

        name: "PopupsGallery"

        function cleanup() {
            popup.close()
            dialog.close()
            menu.close()
            tryCompare(menu, "visible", false)
        }

        function test_popup() {
            popup.open()
            tryCompare(popup, "opened", true)
            const taken = {}
            const shots = shoot("popup", (language, theme) => {
                                    waitForRendering(host)
                                    taken[language + "-" + theme] = [
                                        // The sheet's own colour, and the window dimmed beside it.
                                        Probe.at(popup.contentItem, -12, 40, Theme.surfaceBgAlertsColor, "sheet"),
                                        Probe.at(host, 10, 10, Probe.over(Theme.surfaceDimmer2Color, 0.6, Theme.surfaceBgColor), "dimmed", 4)
                                    ]
                                    return {
                                        "apart": ["popupTitle", "popupText", "popupButton"],
                                        "geometry": {
                                            "popupButton": {
                                                "x": (1280 - 420) / 2 + 24,
                                                "width": 420 - 48
                                            }
                                        }
                                    }
                                })
            Probe.check(screen, shots, taken)
        }

        function test_dialog() {
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(dialog.width, 336)
            const shots = shoot("dialog", (language, theme) => {
                                    waitForRendering(host)
                                    const left = (1280 - 336) / 2
                                    const first = language === "ar" ? "dialogConfirm" : "dialogCancel"
                                    return {
                                        "apart": ["dialogTitle", "dialogMessage", "dialogCancel", "dialogConfirm"],
                                        "geometry": {
                                            [first]: {
                                                "x": left + 24,
                                                "width": 138
                                            }
                                        }
                                    }
                                })
            verify(shots["en-dark"] !== undefined)
        }

        // The menu is a window of its own: the picture is the display's, the layout check the
        // menu window's.
        function test_menu() {
            verify(!menu.shadowOffset.x, "no compositing manager here: no shadow margin")
            const origin = host.Window.window
            for (const language of languages) {
                for (const theme of themes) {
                    Rig.setLanguage(language)
                    applyTheme(theme)
                    origin.requestActivate()
                    tryCompare(mainFocus, "focused", true)
                    menu.popup(host.pointer.x, host.pointer.y)
                    tryCompare(menu.menu, "isOpen", true)
                    tryCompare(menu, "visible", true)
                    waitForRendering(menu.contentItem)
                    const pointX = origin.x + host.pointer.x
                    if (language === "ar")
                        compare(menu.x + menu.width, pointX, "opens to the left of the pointer")
                    else
                        compare(menu.x, pointX, "opens to the right of the pointer")
                    compare(menu.y, origin.y + host.pointer.y)
                    // The menu's surface beside its first item's icon, at the pointer's side, once
                    // the display shows the menu's window.
                    const reply = findChild(menu.menu.contentItem, "menuReply")
                    const edge = reply.mapToItem(null, language === "ar" ? reply.width - 4 : 4, reply.height / 2)
                    let path = ""
                    let seen = undefined
                    for (let attempt = 0; attempt < 30; ++attempt) {
                        path = Rig.saveScreenGrab(Qt.rect(origin.x, origin.y, 1280, 800), screen.name,
                                                  "menu-" + language + "-" + theme)
                        verify(path !== "", "the display was not grabbed")
                        seen = Rig.pixelAt(path, menu.x - origin.x + edge.x, menu.y - origin.y + edge.y)
                        if (Probe.near(seen, Theme.surfaceLowerColor, 3))
                            break
                        wait(100)
                    }
                    verify(Probe.near(seen, Theme.surfaceLowerColor, 3), path + ": menu surface " + Probe.hex(seen))
                    const faults = LayoutCheck.check(menu, {
                                                         "apart": ["menuReply", "menuCopy", "menuForward", "menuDelete"]
                                                     })
                    verify(faults.length === 0, path + ":\n" + faults.join("\n"))
                    menu.close()
                    tryCompare(menu.menu, "isOpen", false)
                    tryCompare(mainFocus, "focused", true)
                }
            }
            Rig.setLanguage("en")
            applyTheme("dark")
        }
    }
}
