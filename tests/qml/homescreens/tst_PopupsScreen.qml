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
            // About half of the 121 frames at 60 a second.
            wait(1000)
            lottie.pause()
            const shots = shoot("beta", {
                                    "apart": ["betaTitle", "lottie", "betaMessage", "okButton"]
                                })
            for (const key in shots) {
                // The animation drew something: the middle of its square is not the popup's
                // background.
                const centre = lottie.mapToItem(null, lottie.width / 2, lottie.height / 2)
                const seen = pixelAt(shots[key], Math.floor(centre.x), Math.floor(centre.y))
                verify(!Qt.colorEqual(seen, key.endsWith("dark") ? "#FF171717" : "#FFF2F2F6"),
                       key + ": " + seen)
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
