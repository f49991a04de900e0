import QtQuick
import QtTest
import dwel.vorlane
import Vorlane.Test

// The theme singleton: scale, fonts, picture addresses, alpha and the switch of colour sets.
TestCase {
    name: "Theme"

    // The colour tokens are the theme's colour properties: names ending in "Color".
    function colorTokens() {
        return TestLog.propertyNames(Theme).filter(name => name.endsWith("Color")).sort()
    }

    function compareSet(name) {
        const set = Theme.__colorSets[name]
        for (const token in set)
            compare(Theme[token], Qt.color(set[token]), token + " in " + name)
    }

    // The singleton is made by this file's first use of it, here: it starts dark.
    function initTestCase() {
        compare(Theme.currentTheme, "dark")
        compareSet("dark")
    }

    function init() {
        TestLog.start()
    }

    function cleanup() {
        Theme.changeTheme("dark")
        compare(TestLog.stop(), [])
    }

    function test_scaleFactor_data() {
        return [{
                "tag": "usual desktop font",
                "height": 16,
                "factor": 1
            }, {
                "tag": "26.2 rounds up to 27, half of 3 rounds up",
                "height": 26.2,
                "factor": 2
            }, {
                "tag": "26 stays 1",
                "height": 26,
                "factor": 1
            }, {
                "tag": "44 gives 2",
                "height": 44,
                "factor": 2
            }, {
                "tag": "45 gives 3",
                "height": 45,
                "factor": 3
            }, {
                "tag": "tiny font held at 1",
                "height": 8,
                "factor": 1
            }, {
                "tag": "no height held at 1",
                "height": 0,
                "factor": 1
            }]
    }

    function test_scaleFactor(data) {
        compare(Theme.__scaleFactorFor(data.height), data.factor)
    }

    // The runner pins the default font at 16 pixels, so lengths are the design's numbers.
    function test_scaleAtFactorOne() {
        compare(Theme.scaleFactor, 1)
        compare(Theme.scale(544), 544)
        compare(Theme.scale(0.7), 0.7)
        compare(Theme.scaleSize(24, 16), Qt.size(24, 16))
    }

    function test_fonts_data() {
        return [["boldBodyFont", Font.DemiBold, 14], ["boldCaption1Font", Font.Medium, 10],
                ["boldFoornoteFont", Font.DemiBold, 12], ["boldLargeTitleFont", Font.Bold, 26],
                ["boldTitle1Font", Font.Bold, 22], ["boldTitle2Font", Font.Bold, 18],
                ["boldTitle3Font", Font.DemiBold, 16], ["regularBodyFont", Font.Normal, 14],
                ["regularBodyMonoFont", Font.Normal, 14], ["regularFootnoteFont", Font.Normal, 12],
                ["regularLargeTitleFont", Font.Normal, 26], ["regularTitle1Font", Font.Normal, 22],
                ["regularTitle2Font", Font.Normal, 18], ["regularTitle25Font", Font.Normal, 20],
                ["regularTitle3Font", Font.Normal, 15]].map(row => ({
                                                                       "tag": row[0],
                                                                       "weight": row[1],
                                                                       "size": row[2]
                                                                   }))
    }

    function test_fonts(data) {
        const font = Theme[data.tag]
        compare(font.family, "Inter")
        compare(font.weight, data.weight)
        compare(font.pixelSize, data.size)
        compare(font.letterSpacing, 0)
        compare(font.italic, false)
    }

    // Each of the nine weights is drawn with its own face of Inter (the program adds the files
    // at start), not one made bolder or lighter from another.
    function test_fontWeights_data() {
        return [["Thin", Font.Thin], ["ExtraLight", Font.ExtraLight], ["Light", Font.Light],
                ["Regular", Font.Normal], ["Medium", Font.Medium], ["SemiBold", Font.DemiBold],
                ["Bold", Font.Bold], ["ExtraBold", Font.ExtraBold], ["Black", Font.Black]].map(
                    pair => ({
                                 "tag": pair[0],
                                 "weight": pair[1]
                             }))
    }

    Component {
        id: weightText

        Text {
            text: "Ag"
        }
    }

    function test_fontWeights(data) {
        const text = createTemporaryObject(weightText, this, {
                                               "font.family": "Inter",
                                               "font.weight": data.weight,
                                               "font.pixelSize": 14
                                           })
        verify(text)
        compare(text.fontInfo.family, "Inter")
        compare(text.fontInfo.styleName.replace(/ /g, ""), data.tag)
    }

    function test_image_data() {
        return [{
                "tag": "empty",
                "name": "",
                "url": ""
            }, {
                "tag": "capitals",
                "name": "Icon/24/line/Close",
                "url": "qrc:/images/icon/24/line/close.svg"
            }, {
                "tag": "spaces and parentheses",
                "name": "Icon/28/line/Chevron (left)",
                "url": "qrc:/images/icon/28/line/chevron (left).svg"
            }, {
                "tag": "top level",
                "name": "Loader",
                "url": "qrc:/images/loader.svg"
            }, {
                "tag": "already lower case",
                "name": "icon/12/fill/sent_chatlist",
                "url": "qrc:/images/icon/12/fill/sent_chatlist.svg"
            }, {
                "tag": "any other name is joined as it is",
                "name": " ",
                "url": "qrc:/images/ .svg"
            }]
    }

    function test_image(data) {
        compare(Theme.image(data.name), data.url)
    }

    function test_alpha() {
        const c = Theme.alpha(Theme.surfaceUpper1Color, 0.18)
        fuzzyCompare(c.r, 0x78 / 255, 1e-6)
        fuzzyCompare(c.g, 0x78 / 255, 1e-6)
        fuzzyCompare(c.b, 0x80 / 255, 1e-6)
        fuzzyCompare(c.a, 0.18, 1 / 255)
        const opaque = Theme.alpha(Qt.color("#804870FF"), 1)
        fuzzyCompare(opaque.a, 1, 1e-6)
        fuzzyCompare(opaque.b, 1, 1e-6)
    }

    // Both sets hold the same 73 names, the theme's own colour properties, each as #AARRGGBB.
    function test_palette() {
        const tokens = colorTokens()
        compare(tokens.length, 73)
        for (const name of ["dark", "light"]) {
            const set = Theme.__colorSets[name]
            compare(Object.keys(set).sort(), tokens, name)
            for (const token in set)
                verify(/^#[0-9A-F]{8}$/.test(set[token]), token + " " + set[token])
        }
        compare(Object.keys(Theme.__colorSets).sort(), ["dark", "light"])
    }

    function test_switch() {
        Theme.changeTheme("light")
        compare(Theme.currentTheme, "light")
        compare(Theme.textPrimaryColor, Qt.color("#FF000000"))
        compare(Theme.surfaceBgColor, Qt.color("#FFF2F2F6"))
        compare(Theme.surfaceBgAlertsColor, Qt.color("#FFF2F2F6"))
        compare(Theme.indicatorAzureColor, Qt.color("#FF91B6FF"))
        compareSet("light")
        Theme.changeTheme("dark")
        compare(Theme.currentTheme, "dark")
        compare(Theme.textPrimaryColor, Qt.color("#FFF1F2F5"))
        compare(Theme.surfaceBgColor, Qt.color("#FF0F0F10"))
        compare(Theme.surfaceBgAlertsColor, Qt.color("#FF171717"))
        compare(Theme.indicatorAzureColor, Qt.color("#FF4C7EDF"))
        compareSet("dark")
    }

    SignalSpy {
        id: sameSpy
        target: Theme
        signalName: "textAccentColorChanged"
    }
    SignalSpy {
        id: chromeSpy
        target: Theme
        signalName: "surfaceChrome2ColorChanged"
    }
    SignalSpy {
        id: backgroundSpy
        target: Theme
        signalName: "surfaceBgColorChanged"
    }

    // Tokens equal in both sets do not signal; the name is set before any colour changes.
    function test_switchSignalsOnlyChanges() {
        sameSpy.clear()
        chromeSpy.clear()
        backgroundSpy.clear()
        let themeAtChange = ""
        const watch = () => themeAtChange = Theme.currentTheme
        Theme.surfaceBgColorChanged.connect(watch)
        Theme.changeTheme("light")
        Theme.surfaceBgColorChanged.disconnect(watch)
        compare(themeAtChange, "light")
        compare(backgroundSpy.count, 1)
        compare(sameSpy.count, 0)
        compare(chromeSpy.count, 0)
        Theme.changeTheme("light")
        compare(backgroundSpy.count, 1)
    }

    function test_unknownTheme_data() {
        return [{
                "tag": "capitalised",
                "name": "Light"
            }, {
                "tag": "empty",
                "name": ""
            }, {
                "tag": "an object's own key",
                "name": "constructor"
            }]
    }

    function test_unknownTheme(data) {
        Theme.changeTheme("light")
        backgroundSpy.clear()
        Theme.changeTheme(data.name)
        compare(TestLog.take("Theme not found: " + data.name), 1)
        compare(Theme.currentTheme, "light")
        compare(backgroundSpy.count, 0)
        compareSet("light")
    }

    function test_nextTheme() {
        Theme.nextTheme()
        compare(Theme.currentTheme, "light")
        Theme.nextTheme()
        compare(Theme.currentTheme, "dark")
        compareSet("dark")
    }
}
