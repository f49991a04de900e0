import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// Where the name label puts its text and its badge: the geometry it reports against the text's
// own layout, and the pixels it draws (the badge starts right after the last painted glyph),
// across alignment, name length and badge, and mirrored.
TestHost {
    id: host

    Rectangle {
        id: backdrop

        x: 20
        y: 20
        width: 240
        height: 40
        color: "#000000"

        UserNameLabel {
            id: label

            x: 20
            y: 10
            width: 200
            elide: Text.ElideRight
            color: "#ffffff"
            extraBadgeColor: "#ff0000"
        }
    }

    TestCase {
        name: "UserNameLabel"
        when: windowShown

        readonly property string badge: Theme.image("Icon/12/fill/mute")

        function init() {
            backdrop.LayoutMirroring.enabled = false
            label.horizontalAlignment = Text.AlignLeft
            label.text = ""
            label.extraBadgeSource = ""
        }

        // The columns of the label that hold text (grey) and badge (red) pixels.
        function painted() {
            waitForRendering(backdrop)
            const image = grabImage(backdrop)
            const found = {
                "textLeft": -1,
                "textRight": -1,
                "badgeLeft": -1,
                "badgeRight": -1
            }
            for (let x = 0; x < label.width; ++x) {
                for (let y = 0; y < label.height; ++y) {
                    const c = image.pixel(label.x + x, label.y + y)
                    if (c.g > 0.25) {
                        found.textLeft = found.textLeft < 0 ? x : found.textLeft
                        found.textRight = x
                    } else if (c.r > 0.25) {
                        found.badgeLeft = found.badgeLeft < 0 ? x : found.badgeLeft
                        found.badgeRight = x
                    }
                }
            }
            return found
        }

        function test_geometry_data() {
            const rows = []
            const names = {
                "short": "Ann",
                "long": "Alexandra Konstantinopolskaya-Wolfeschlegel",
                "empty": ""
            }
            for (const alignment of ["left", "center", "right"])
                for (const name in names)
                    for (const withBadge of [false, true])
                        rows.push({
                                      "tag": alignment + ", " + name + (withBadge ? ", badge" : ""),
                                      "alignment": alignment,
                                      "text": names[name],
                                      "badge": withBadge
                                  })
            return rows
        }

        function test_geometry(data) {
            label.horizontalAlignment = {
                "left": Text.AlignLeft,
                "center": Text.AlignHCenter,
                "right": Text.AlignRight
            }[data.alignment]
            label.text = data.text
            label.extraBadgeSource = data.badge ? badge : ""
            const room = data.badge ? 16 : 0
            compare(label.extraBadgeWidth, room)
            compare(label.rightPadding, room)
            compare(label.availW, 200 - room)
            // The text's own unelided width, as the label lays it out.
            const natural = label.implicitWidth - label.leftPadding - label.rightPadding
            const wide = natural > label.availW
            fuzzyCompare(label.paintedW, Math.min(natural, label.availW), 1)
            const expectedX = data.alignment === "center" ? (label.availW - label.paintedW) / 2
                                                          : data.alignment === "right" ? 200 - room - label.paintedW : 0
            fuzzyCompare(label.textX, expectedX, 0.01)
            const badgeItem = findChild(label, "extraBadge")
            compare(badgeItem.visible, data.badge)
            fuzzyCompare(badgeItem.x, label.textX + label.paintedW + 4, 0.01)
            fuzzyCompare(badgeItem.y + badgeItem.height / 2, label.height / 2, 0.5)
            compare(badgeItem.width, 12)

            const seen = painted()
            if (data.text === "") {
                compare(seen.textLeft, -1, "no text drawn")
                fuzzyCompare(label.paintedW, 0, 0.01)
            } else {
                // The text is drawn where the label says, and never under the badge's room. An
                // elided text, shorter than the room by what the ellipsis left out, keeps its
                // alignment within the room.
                const slack = wide && data.alignment !== "left" ? 14 : 3
                verify(seen.textLeft >= label.textX - 1 && seen.textLeft <= label.textX + slack,
                       "text starts at " + seen.textLeft + ", textX " + label.textX)
                verify(seen.textRight <= label.textX + label.paintedW + 1,
                       "text ends at " + seen.textRight)
                verify(seen.textRight < 200 - room)
                if (!wide)
                    verify(seen.textRight >= label.textX + label.paintedW - 3,
                           "text ends at " + seen.textRight + ", painted width " + label.paintedW)
            }
            if (data.badge) {
                verify(seen.badgeLeft >= badgeItem.x - 1 && seen.badgeRight <= badgeItem.x + 12,
                       "badge at " + seen.badgeLeft + ".." + seen.badgeRight)
                verify(seen.badgeRight < 200, "the badge stays inside the label")
                if (data.text !== "")
                    verify(seen.badgeLeft > seen.textRight, "the badge comes after the text")
                if (wide && data.alignment === "left")
                    fuzzyCompare(badgeItem.x, 200 - 12, 0.01)
            } else {
                compare(seen.badgeLeft, -1, "no badge drawn")
            }
        }

        // Mirrored, the badge's room is at the left and the badge before the text's left end.
        function test_mirrored_data() {
            return [{
                    "tag": "short",
                    "text": "Ann"
                }, {
                    "tag": "long",
                    "text": "Alexandra Konstantinopolskaya-Wolfeschlegel"
                }, {
                    "tag": "empty",
                    "text": ""
                }]
        }

        function test_mirrored(data) {
            backdrop.LayoutMirroring.enabled = true
            backdrop.LayoutMirroring.childrenInherit = true
            label.text = data.text
            label.extraBadgeSource = badge
            compare(label.leftPadding, 16)
            compare(label.rightPadding, 0)
            const badgeItem = findChild(label, "extraBadge")
            fuzzyCompare(label.textX, 200 - label.paintedW, 0.01)
            fuzzyCompare(badgeItem.x, label.textX - 4 - 12, 0.01)
            const seen = painted()
            verify(seen.badgeLeft >= 0, "the badge is drawn")
            verify(seen.badgeLeft >= 0 && seen.badgeLeft >= badgeItem.x - 1)
            if (data.text !== "") {
                verify(seen.badgeRight < seen.textLeft, "the badge comes before the text")
                verify(seen.textRight <= 200)
                verify(seen.textLeft >= 16)
            }
        }
    }
}
