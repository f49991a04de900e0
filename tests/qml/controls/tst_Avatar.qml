import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The avatar: a disc in a colour pair of the palette with the owner's initials, or the image,
// and the palette itself. Offscreen there are no shader effects, so the image is clipped to the
// avatar's square (tests/qml/controlsscreens checks the circle).
TestHost {
    id: host

    readonly property var palette: [["#FBB372", "#DF7312"], ["#FB9191", "#DD5252"],
        ["#91EA76", "#40A720"], ["#6EFDE3", "#0CA287"], ["#99B0FF", "#4870FF"],
        ["#CCA4FF", "#AF70FF"], ["#FF9DEF", "#E556CE"]]

    Avatar {
        id: avatar
        width: 40
        height: 40
    }

    TestCase {
        name: "Avatar"
        when: windowShown

        function init() {
            avatar.width = 40
            avatar.height = 40
            avatar.color = 0
            avatar.name = ""
            avatar.source = ""
            avatar.avatarCircleMask = true
            avatar.opacity = 1
        }

        function part(name) {
            const found = findChild(avatar, name)
            verify(found !== null, name)
            return found
        }

        // The disc as drawn: its colours at the middle of its first and last rows of pixels.
        function discColours() {
            const disc = part("avatarDisc")
            tryCompare(disc, "status", Image.Ready)
            const image = grabImage(disc)
            const x = Math.floor(avatar.width / 2)
            return [image.pixel(x, 1), image.pixel(x, avatar.height - 2)]
        }

        // Each channel of colour within tolerance of the one of expected ("#rrggbb").
        function nearColour(colour, expected, tolerance) {
            const a = Qt.color(String(colour))
            const b = Qt.color(expected)
            return Math.abs(a.r - b.r) * 255 <= tolerance && Math.abs(a.g - b.g) * 255 <= tolerance
                    && Math.abs(a.b - b.b) * 255 <= tolerance
        }

        function compareDisc(pair) {
            const drawn = discColours()
            verify(nearColour(drawn[0], pair[0], 12), drawn[0] + " for " + pair[0])
            verify(nearColour(drawn[1], pair[1], 12), drawn[1] + " for " + pair[1])
        }

        function test_paletteEntry_data() {
            return [0, 1, 6, 7, 13, 14, 100, 2147483647, -1, -7, -8, 2.5, NaN, undefined, "3"].map(
                        index => ({
                                      "tag": String(index),
                                      "index": index
                                  }))
        }

        // Whatever index it is given, the lookup answers one of the seven pairs, the light one
        // first, and the avatar's disc is drawn in it.
        function test_paletteEntry(data) {
            const pair = AvatarColors.getAvatarColor(data.index)
            compare(pair.length, 2)
            const found = host.palette.findIndex(entry => entry[0] === pair[0]
                                                 && entry[1] === pair[1])
            verify(found >= 0, String(pair))
            if (Number.isInteger(data.index) && data.index >= 0)
                compare(found, data.index % 7)
            if (Number.isInteger(data.index) && Math.abs(data.index) < 1000) {
                avatar.color = data.index
                compareDisc(pair)
            }
        }

        function test_pairsOfThePalette_data() {
            return [{
                    "tag": "0",
                    "index": 0,
                    "pair": ["#FBB372", "#DF7312"]
                }, {
                    "tag": "7 is 0 again",
                    "index": 7,
                    "pair": ["#FBB372", "#DF7312"]
                }, {
                    "tag": "13",
                    "index": 13,
                    "pair": ["#FF9DEF", "#E556CE"]
                }, {
                    "tag": "-1 counts back from the end",
                    "index": -1,
                    "pair": ["#FF9DEF", "#E556CE"]
                }]
        }

        function test_pairsOfThePalette(data) {
            compare(AvatarColors.getAvatarColor(data.index), data.pair)
        }

        // The lookup hands out a copy: a caller that changes it changes no other avatar.
        function test_pairIsACopy() {
            const pair = AvatarColors.getAvatarColor(2)
            pair[0] = "#000000"
            compare(AvatarColors.getAvatarColor(2), ["#91EA76", "#40A720"])
        }

        function test_initialsOnTheDisc_data() {
            return [{
                    "tag": "Cyrillic",
                    "name": "Анна Ли",
                    "initials": "АЛ"
                }, {
                    "tag": "emoji first",
                    "name": "😀 smile",
                    "initials": "😀S"
                }, {
                    "tag": "empty",
                    "name": "",
                    "initials": ""
                }, {
                    "tag": "markup",
                    "name": "<b>x</b> y",
                    "initials": "<Y"
                }]
        }

        function test_initialsOnTheDisc(data) {
            avatar.name = data.name
            const initials = part("avatarInitials")
            compare(initials.text, data.initials)
            compare(initials.textFormat, Text.PlainText)
            compare(String(initials.color), "#ffffff")
            verify(part("avatarDisc").visible)
            fuzzyCompare(initials.x + initials.width / 2, avatar.width / 2, 1)
            fuzzyCompare(initials.y + initials.height / 2, avatar.height / 2, 1)
        }

        function test_fontBySize_data() {
            return [{
                    "tag": "111 square",
                    "width": 111,
                    "height": 111,
                    "font": () => Theme.boldTitle3Font
                }, {
                    "tag": "112 square",
                    "width": 112,
                    "height": 112,
                    "font": () => Theme.boldLargeTitleFont
                }, {
                    "tag": "112 wide, 40 high",
                    "width": 112,
                    "height": 40,
                    "font": () => Theme.boldLargeTitleFont
                }, {
                    "tag": "40 wide, 112 high",
                    "width": 40,
                    "height": 112,
                    "font": () => Theme.boldLargeTitleFont
                }]
        }

        function test_fontBySize(data) {
            avatar.name = "Ann Lee"
            avatar.width = px(data.width)
            avatar.height = px(data.height)
            const font = part("avatarInitials").font
            compare(font.pixelSize, data.font().pixelSize)
            compare(font.weight, data.font().weight)
        }

        // Half a pixel inside the avatar's square on each side, for the antialiased rim: the
        // corners clear, the rim where the circle meets the edge partly covered, the middle
        // opaque; in a wide avatar, a rectangle rounded to its height.
        function test_disc_data() {
            return [{
                    "tag": "40",
                    "width": 40,
                    "height": 40
                }, {
                    "tag": "64",
                    "width": 64,
                    "height": 64
                }, {
                    "tag": "wide",
                    "width": 112,
                    "height": 40
                }]
        }

        function test_disc(data) {
            avatar.color = 4
            avatar.width = data.width
            avatar.height = data.height
            compareDisc(["#99B0FF", "#4870FF"])
            // Grabbed over the window: where the disc leaves the square clear, the window shows.
            const image = grabImage(part("avatarDisc"))
            compare(image.width, data.width)
            const window = String(grabImage(host).pixel(data.width + 4, data.height + 4))
            const at = (x, y) => String(image.pixel(x, y))
            verify(nearColour(at(0, 0), window, 2), at(0, 0))
            verify(nearColour(at(data.width - 1, data.height - 1), window, 2))
            const middle = Math.floor(data.width / 2)
            const rim = at(middle, 0)
            verify(!nearColour(rim, window, 12) && !nearColour(rim, at(middle, 2), 12), rim)
            verify(!nearColour(at(middle, Math.floor(data.height / 2)), window, 40))
            // The straight top edge of the wide one reaches past its corners' arcs.
            if (data.width > data.height)
                verify(!nearColour(at(data.height, 0), window, 12))
        }

        // The image replaces the disc once given, is decoded at the avatar's size, and an empty
        // address brings the disc back at once.
        function test_imageAndBack() {
            avatar.name = "Ann Lee"
            avatar.source = Qt.resolvedUrl("quadrants.svg")
            const image = part("avatarImage")
            verify(!part("avatarDisc").visible)
            tryCompare(avatar, "imageStatus", Image.Ready)
            compare(image.sourceSize, Qt.size(40, 40))
            verify(!avatar.shaderEffects)
            verify(image.visible)
            verify(!part("avatarMask").visible)
            avatar.source = ""
            verify(part("avatarDisc").visible)
            compare(part("avatarInitials").text, "AL")
        }

        // The provider's pictures come cut round: drawn as a plain image, neither masked nor in a
        // layer, whatever the scene graph; square when asked square.
        function test_providerPictureDrawnPlain_data() {
            return [{
                    "tag": "round",
                    "circle": true,
                    "source": "image://avatar/support?round=true"
                }, {
                    "tag": "square",
                    "circle": false,
                    "source": "image://avatar/support"
                }]
        }

        function test_providerPictureDrawnPlain(data) {
            avatar.avatarCircleMask = data.circle
            avatar.source = "image://avatar/support"
            const image = part("avatarImage")
            tryCompare(avatar, "imageStatus", Image.Ready)
            compare(String(image.source), data.source)
            verify(image.visible)
            verify(!part("avatarMask").visible)
            verify(!avatar.layer.enabled)
        }

        // A translucent avatar is composed as a whole, so that the initials do not show the
        // disc through them; an opaque one draws its parts straight.
        function test_translucentAvatarIsLayered() {
            avatar.name = "Ann Lee"
            verify(!avatar.layer.enabled)
            avatar.opacity = 0.5
            verify(avatar.layer.enabled)
            avatar.opacity = 1
            verify(!avatar.layer.enabled)
        }

        function test_imageThatFails() {
            avatar.name = "Ann Lee"
            ignoreWarning(/missing\.png/)
            avatar.source = Qt.resolvedUrl("missing.png")
            tryCompare(avatar, "imageStatus", Image.Error)
            verify(!part("avatarDisc").visible)
            verify(part("avatarInitials").visible)
        }

        function test_withoutCircleMaskTheImageShowsSquare() {
            avatar.source = Qt.resolvedUrl("quadrants.svg")
            avatar.avatarCircleMask = false
            tryCompare(avatar, "imageStatus", Image.Ready)
            verify(part("avatarImage").visible)
            verify(!part("avatarMask").visible)
        }
    }
}
