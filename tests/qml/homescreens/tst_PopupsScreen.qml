import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The welcome popup halfway through its animation, the own profile edit popup, and the crop
// editor over it with a picked picture; both themes and Arabic.
TestHost {
    id: host

    width: Rig.windowWidth
    height: Rig.windowHeight

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    UserInfo {
        id: user

        name: "Anna Petrova"
        organization: "Northwind"
        position: "Designer"
    }

    ScreenTest {
        id: screen

        name: "PopupsScreen"

        function init(): void {
            Rig.reset()
        }
        function cleanup(): void {
            while (host.popups.length > 0)
                host.popPopup()
        }

        function test_betaPopup() {
            host.oddBetaAnimation = true
            const popup = host.pushPopup("BetaPopup.qml")
            tryCompare(popup, "opened", true)
            const lottie = findChild(popup, "lottie")
            tryCompare(lottie, "status", LottieAnimation.Ready)
            // The middle of the animation's square in a picture of the window as it stands now.
            const middle = path => {
                const centre = lottie.mapToItem(null, lottie.width / 2, lottie.height / 2)
                return pixelAt(path, Math.floor(centre.x), Math.floor(centre.y))
            }
            // The animation drew something: the middle of its square is not the popup's
            // background.
            const drawn = (seen, theme) => !Qt.colorEqual(seen, theme === "dark" ? "#FF171717"
                                                                                : "#FFF2F2F6")
            // About half of the 121 frames at 60 a second, and at least until the animation has
            // drawn (a loaded machine renders it late).
            wait(1000)
            tryVerify(() => drawn(middle(Rig.saveScreenshot(host.Window.window, screen.name,
                                                            "beta-drawn")),
                                  Theme.currentTheme), 20000)
            lottie.pause()
            const shots = shoot("beta", {
                                    "apart": ["betaTitle", "lottie", "betaMessage", "okButton"]
                                })
            for (const key in shots) {
                const seen = middle(shots[key])
                verify(drawn(seen, key.endsWith("dark") ? "dark" : "light"), key + ": " + seen)
            }
            // Tab shows the focus on close and on OK: the accent ring left of each button.
            for (const name of ["closeButton", "okButton"]) {
                const button = findChild(popup, name)
                for (let i = 0; i < 4 && !button.activeFocus; ++i)
                    keyClick(Qt.Key_Tab)
                verify(button.activeFocus, name + " is not reached by Tab")
                waitForRendering(popup.contentItem)
                const path = Rig.saveScreenshot(host.Window.window, screen.name, "beta-focus-" + name)
                const edge = button.mapToItem(null, -3, button.height / 2)
                const ring = pixelAt(path, Math.round(edge.x), Math.round(edge.y))
                verify(Qt.colorEqual(ring, Theme.textAccentColor), name + ": no focus ring, " + ring)
            }
        }

        function test_editAndCrop() {
            Messenger.account.configValues = {"user.name": "Anna Petrova"}
            const popup = host.pushPopup("MyProfileEditPopup.qml", {"user": user})
            tryCompare(popup, "opened", true)
            shoot("edit", {
                      "apart": ["editTitle", "avatarBox", "nameTextField", "companyTextField",
                                "positionTextField", "publicNameHint", "saveButton"]
                  })
            popup.cropPicture(Qt.resolvedUrl("../home/fixtures/picture-4000x3000.png"))
            let editor = null
            tryVerify(() => {
                          editor = findChild(host.Window.window, "cropImage")
                          return editor !== null && editor.status === Image.Ready
                      }, 5000)
            shoot("crop", {
                      "apart": ["cancelButton", "scaleSlider", "okButton"]
                  })
        }
    }
}
