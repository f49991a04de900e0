import QtQuick
import QtTest
import Qt5Compat.GraphicalEffects as GE
import dwel.vorlane
import vorlane.test

// ScreenTest on a real window under Xvfb: a small screen shot in both languages and themes,
// mirrored in Arabic, its colours probed, its shader effect drawn, LayoutCheck run on it.
TestHost {
    id: host

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        color: AppSettings.appearanceDarkMode ? "#0f0f10" : "#f2f2f6"

        Row {
            objectName: "row"
            x: 40
            y: 40
            width: 400
            spacing: 20

            Rectangle {
                objectName: "first"
                width: 100
                height: 60
                color: "#4870ff"
            }
            Rectangle {
                objectName: "second"
                width: 100
                height: 60
                color: "#ff6161"
            }
        }
        Text {
            id: title
            objectName: "title"
            x: 40
            y: 120
            width: 400
            elide: Text.ElideRight
            color: AppSettings.appearanceDarkMode ? "#f1f2f5" : "#000000"
            text: Rig.language === "ar" ? "مرحبا بالعالم" : "Hello, world"
        }
        // A circle cut out of a square by a mask: drawn only where shader effects render.
        Rectangle {
            id: square
            width: 80
            height: 80
            color: "#00ff00"
            visible: false
        }
        Rectangle {
            id: circle
            width: 80
            height: 80
            radius: 40
            visible: false
        }
        GE.OpacityMask {
            objectName: "masked"
            x: 40
            y: 200
            width: 80
            height: 80
            source: square
            maskSource: circle
        }
    }

    ScreenTest {
        id: screen
        name: "RigScreen"

        function test_shotsInEveryLanguageAndTheme() {
            verify(Rig.onScreen)
            const shots = shoot("sample", (language, theme) => ({
                                                                "apart": ["first", "second"],
                                                                "geometry": {
                                                                    "first": {
                                                                        "x": language === "ar" ? 340 : 40,
                                                                        "width": 100
                                                                    }
                                                                }
                                                            }))
            compare(Object.keys(shots).sort(), ["ar-dark", "ar-light", "en-dark", "en-light"])
            verify(shots["en-dark"].indexOf("/RigScreen/sample-en-dark.png") > 0)
            compare(String(pixelAt(shots["en-dark"], 5, 5)), "#0f0f10")
            compare(String(pixelAt(shots["en-light"], 5, 5)), "#f2f2f6")
            // Mirrored: the first of the row is at the right in Arabic.
            compare(String(pixelAt(shots["en-dark"], 60, 60)), "#4870ff")
            compare(String(pixelAt(shots["ar-dark"], 60, 60)), "#0f0f10")
            compare(String(pixelAt(shots["ar-dark"], 360, 60)), "#4870ff")
            // The mask keeps the centre and cuts the corners.
            compare(String(pixelAt(shots["en-dark"], 80, 240)), "#00ff00")
            compare(String(pixelAt(shots["en-dark"], 42, 202)), "#0f0f10")
        }

        function test_realWindowFaultsAreFound() {
            const title = findChild(host, "title")
            title.width = 20
            const faults = LayoutCheck.check(host.Window.window, {})
            title.width = 400
            compare(faults.length, 1, faults.join("\n"))
            verify(faults[0].indexOf("title is cut short") >= 0, faults[0])
        }
    }
}
