import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// A colourised picture is painted in its colour with its alpha kept, and shows its own colours
// again once the colour is undefined; without a picture it has no size.
TestHost {
    id: host

    Rectangle {
        anchors.fill: parent
        color: "#202020"
    }
    ColorizedImage {
        id: icon
        source: Theme.image("icon/24/line/close")
    }
    ColorizedImage {
        id: empty
        x: 40
    }
    ColorizedImage {
        id: large
        x: 80
        source: Theme.image("icon/24/line/close")
        sourceSize: Qt.size(48, 48)
    }

    TestCase {
        name: "ColorizedImage"
        when: windowShown

        function init() {
            icon.color = undefined
        }

        function centre() {
            const grabbed = grabImage(icon)
            return String(grabbed.pixel(12, 12))
        }

        function test_sizes() {
            compare(icon.implicitWidth, 24)
            compare(icon.implicitHeight, 24)
            compare(empty.implicitWidth, 0)
            compare(empty.implicitHeight, 0)
            compare(large.implicitWidth, 48)
            compare(large.implicitHeight, 48)
        }

        // The close icon's two strokes cross in its middle; a corner stays transparent.
        function test_colour_data() {
            return [{
                    "tag": "own colours",
                    "colour": undefined,
                    "centre": "#85878c"
                }, {
                    "tag": "accent",
                    "colour": "#4870FF",
                    "centre": "#4870ff"
                }, {
                    "tag": "theme text",
                    "colour": () => Theme.textPrimaryColor,
                    "centre": "#f1f2f5"
                }]
        }

        function test_colour(data) {
            icon.color = typeof data.colour === "function" ? data.colour() : data.colour
            compare(centre(), data.centre)
            compare(String(grabImage(icon).pixel(1, 1)), "#202020")
        }

        function test_colourSetBackToUndefined() {
            icon.color = "#FF6161"
            compare(centre(), "#ff6161")
            icon.color = undefined
            compare(centre(), "#85878c")
        }
    }
}
