import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The avatar: a disc in a colour pair of the palette with the owner's initials, or the image,
// and the palette itself. Offscreen there are no shader effects, so a ShapedPicture draws the
// circle (tests/qml/controlsscreens checks its pixels on both scene graphs).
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
        }

        function part(name) {
            const found = findChild(avatar, name)
            verify(found !== null, name)
            return found
        }

        // Offscreen (the software scene graph) the disc is its gradient's square cut by a
        // ShapedPicture.
        function discShown() {
            verify(!part("avatarDisc").visible)
            return part("avatarDiscPicture").visible
        }

        function discColours() {
            const stops = part("avatarDisc").gradient.stops
            return [String(stops[0].color), String(stops[1].color)]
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
                compare(discColours(), pair.map(colour => colour.toLowerCase()))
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
                    "initials": "S"
                }, {
                    "tag": "emoji after the name",
                    "name": "Bob 😀",
                    "initials": "B"
                }, {
                    "tag": "empty",
                    "name": "",
                    "initials": ""
                }, {
                    "tag": "markup",
                    "name": "<b>x</b> y",
                    "initials": "BY"
                }]
        }

        function test_initialsOnTheDisc(data) {
            avatar.name = data.name
            const initials = part("avatarInitials")
            compare(initials.text, data.initials)
            compare(initials.textFormat, Text.PlainText)
            compare(String(initials.color), "#ffffff")
            verify(discShown())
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

        function test_disc() {
            avatar.color = 4
            const disc = part("avatarDisc")
            const picture = part("avatarDiscPicture")
            compare(picture.sourceItem, disc)
            verify(disc.layer.enabled)
            compare(picture.radius, 19.5)
            compare(discColours(), ["#99b0ff", "#4870ff"])
            avatar.width = 64
            avatar.height = 64
            compare(Qt.rect(disc.x, disc.y, disc.width, disc.height), Qt.rect(0, 0, 64, 64))
            compare(disc.radius, 0)
            compare(picture.radius, 31.5)
            avatar.source = Qt.resolvedUrl("quadrants.svg")
            verify(!disc.layer.enabled)
        }

        // The image replaces the disc once given, is decoded at the avatar's size, and an empty
        // address brings the disc back at once.
        function test_imageAndBack() {
            avatar.name = "Ann Lee"
            avatar.source = Qt.resolvedUrl("quadrants.svg")
            const image = part("avatarImage")
            verify(!discShown())
            tryCompare(avatar, "imageStatus", Image.Ready)
            compare(image.sourceSize, Qt.size(40, 40))
            verify(!avatar.shaderEffects)
            verify(!image.visible)
            // Painted through the circle, not masked.
            const circle = part("avatarCircle")
            verify(circle.visible)
            compare(findChild(circle, "shapedSourcePicture").sourceItem, image)
            compare(findChild(circle, "shapedSourceMask"), null)
            verify(!avatar.layer.enabled)
            avatar.source = ""
            verify(discShown())
            compare(part("avatarInitials").text, "AL")
        }

        // The disc is painted again when its layer turns back on: an avatar shown with an image
        // and then without one (the chat header's, from the favourites chat to a person's).
        function test_discPaintedAfterAnImage() {
            avatar.color = 4
            avatar.source = Qt.resolvedUrl("quadrants.svg")
            tryCompare(avatar, "imageStatus", Image.Ready)
            waitForRendering(avatar)
            avatar.source = ""
            waitForRendering(avatar)
            // Halfway down, the gradient is halfway between its stops; no initials cover it.
            const seen = grabImage(avatar).pixel(8, 20)
            const wanted = Qt.rgba((0x99 + 0x48) / 510, (0xb0 + 0x70) / 510, 1, 1)
            const near = (a, b) => Math.abs(a - b) <= 16 / 255
            verify(near(seen.r, wanted.r) && near(seen.g, wanted.g) && near(seen.b, wanted.b),
                   "the disc's middle is " + seen + ", not " + wanted)
        }

        function test_imageThatFails() {
            avatar.name = "Ann Lee"
            ignoreWarning(/missing\.png/)
            avatar.source = Qt.resolvedUrl("missing.png")
            tryCompare(avatar, "imageStatus", Image.Error)
            verify(!discShown())
            verify(part("avatarInitials").visible)
        }

        function test_withoutCircleMaskTheImageShowsSquare() {
            avatar.source = Qt.resolvedUrl("quadrants.svg")
            avatar.avatarCircleMask = false
            tryCompare(avatar, "imageStatus", Image.Ready)
            verify(part("avatarImage").visible)
            verify(!part("avatarCircle").visible)
        }
    }
}
