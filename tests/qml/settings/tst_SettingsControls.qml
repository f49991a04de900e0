import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The settings frame, its menus and rows: the column's width and centring, the group's gaps,
// the rows' corners, separators, colours and chevron, and the section row of the settings list.
TestHost {
    id: host

    Item {
        id: pane

        width: 800
        height: 500

        SettingsView {
            id: view

            anchors.fill: parent
            title: "Frame"

            SettingsMenu {
                id: plainMenu

                width: parent.width

                SettingsMenuItem {
                    id: single

                    width: parent.width
                    isFirst: true
                    isLast: true
                    text: "Single"
                }
            }
            SettingsMenu {
                id: fullMenu

                width: parent.width
                title: "GROUP"
                hint: "An explanation long enough to wrap over more than one line of the column, so its height grows with it"

                SettingsMenuItem {
                    id: first

                    width: parent.width
                    isFirst: true
                    text: "First"
                    hint: "hint"
                }
                SettingsMenuItem {
                    id: middle

                    width: parent.width
                    text: "Middle"
                }
                SettingsMenuItem {
                    id: last

                    width: parent.width
                    isLast: true
                    showIndicator: false
                    text: "Last"
                    hint: "no chevron"
                }
            }
            SettingsMenu {
                id: hiddenMenu

                width: parent.width
                visible: false
            }
            Rectangle {
                id: tall

                width: parent.width
                height: 900
                color: "transparent"
            }
        }
    }

    SettingsMenuItem {
        id: untitled

        y: 600
        width: 300
    }

    Column {
        y: 660
        width: 360

        SettingsItemDelegate {
            id: section

            source: Theme.image("Icon/29/Bell")
            text: "Notifications"
        }
    }

    SignalSpy {
        id: clicks

        target: single
        signalName: "clicked"
    }

    TestCase {
        name: "SettingsControls"
        when: windowShown

        function init() {
            Rig.reset()
            pane.width = 800
            fullMenu.title = "GROUP"
            fullMenu.hint = "An explanation long enough to wrap over more than one line of the column, so its height grows with it"
            section.hintText = ""
            section.hintIcon.source = ""
            section.highlighted = false
            section.description = ""
            clicks.clear()
        }

        function byName(root, name) {
            const found = findChild(root, name)
            verify(found !== null, name)
            return found
        }
        function flickable() {
            return byName(view, "settingsFlickable")
        }
        function column() {
            return byName(view, "settingsColumn")
        }
        function yIn(item, other) {
            return item.mapToItem(other, 0, 0).y
        }

        // 515 px centred on a wide pane, 24 px margins down to 399 px, never narrower.
        function test_columnWidth_data() {
            return [
                {"tag": "wide pane", "pane": 800, "width": 515},
                {"tag": "pane of 515 plus margins", "pane": 563, "width": 515},
                {"tag": "narrower pane", "pane": 500, "width": 452},
                {"tag": "pane of 399 plus margins", "pane": 447, "width": 399},
                {"tag": "too narrow a pane", "pane": 420, "width": 399}
            ]
        }
        function test_columnWidth(data) {
            pane.width = data.pane
            waitForRendering(view)
            const f = flickable()
            compare(f.width, data.width)
            if (data.pane >= data.width + 48)
                fuzzyCompare(f.mapToItem(view, 0, 0).x, (data.pane - data.width) / 2, 1)
        }

        function test_columnSpacingAndScroll() {
            const c = column()
            compare(yIn(plainMenu, c), 24)
            compare(yIn(fullMenu, c), 24 + plainMenu.height + 24)
            // The hidden menu leaves no gap.
            compare(yIn(tall, c), yIn(fullMenu, c) + fullMenu.height + 24)
            const f = flickable()
            verify(f.contentHeight > f.height)
            f.contentY = 200
            compare(f.contentY, 200)
        }

        function test_menuGaps() {
            const title = byName(fullMenu, "menuTitle")
            const rows = byName(fullMenu, "menuRows")
            const hint = byName(fullMenu, "menuHint")
            compare(yIn(rows, fullMenu), title.height + 6)
            compare(yIn(hint, fullMenu), yIn(rows, fullMenu) + rows.height + 8)
            verify(hint.lineCount > 1, "the hint wraps")
            compare(rows.height, first.height + middle.height + last.height)
            // Neither title nor hint: exactly the rows.
            compare(plainMenu.height, single.height)
            fullMenu.title = ""
            fullMenu.hint = ""
            tryCompare(fullMenu, "height", rows.height)
            compare(yIn(rows, fullMenu), 0)
        }

        function test_rowGeometry_data() {
            return [
                {"tag": "single row", "row": "single", "top": true, "bottom": true, "separator": false},
                {"tag": "first row", "row": "first", "top": true, "bottom": false, "separator": true},
                {"tag": "middle row", "row": "middle", "top": false, "bottom": false, "separator": true},
                {"tag": "last row", "row": "last", "top": false, "bottom": true, "separator": false}
            ]
        }
        function test_rowGeometry(data) {
            const row = {"single": single, "first": first, "middle": middle, "last": last}[data.row]
            verify(row.height >= 44)
            compare(row.implicitHeight, 44)
            const body = byName(row.background, "roundedRectBody")
            compare(body.radius, 10)
            // A round edge keeps its corners inside the row; a square one pushes them out.
            compare(body.y === 0, data.top)
            compare(body.y + body.height === row.height, data.bottom)
            compare(byName(row.background, "separator").visible, data.separator)
        }

        function test_chevronAndHint() {
            const chevron = first.indicator
            verify(chevron.visible)
            compare(chevron.x, first.width - chevron.width - 16)
            fuzzyCompare(chevron.y + chevron.height / 2, first.height / 2, 1)
            const hint = byName(first, "rowHint")
            const hintRight = hint.mapToItem(first, hint.width, 0).x
            compare(hintRight, first.width - 16 - chevron.width - 6)
            // Without the chevron the hint reaches the padding.
            verify(!last.indicator.visible)
            const lastHint = byName(last, "rowHint")
            compare(lastHint.mapToItem(last, lastHint.width, 0).x, last.width - 16)
            // No text: the chevron in the middle.
            fuzzyCompare(untitled.indicator.x + untitled.indicator.width / 2, untitled.width / 2, 1)
        }

        function test_mirroredChevron() {
            Rig.setLanguage("ar")
            verify(first.mirrored)
            waitForRendering(first)
            compare(first.indicator.x, 16)
            // It points the other way.
            compare(first.indicator.transform[0].xScale, -1)
            const text = byName(first, "rowText")
            compare(text.effectiveHorizontalAlignment, Text.AlignRight)
            const hint = byName(first, "rowHint")
            verify(hint.mapToItem(first, hint.width, 0).x <= text.mapToItem(first, 0, 0).x,
                   "the hint stands left of the text")
            Rig.setLanguage("en")
            compare(first.indicator.transform[0].xScale, 1)
        }

        function test_rowColours() {
            const fill = byName(middle.background, "roundedRectBody")
            compare(Qt.colorEqual(fill.color, Theme.surfaceLower1Color), true)
            mouseMove(middle, 20, 20)
            tryVerify(() => Qt.colorEqual(fill.color, Theme.surfaceButtonStatusSecondaryHoverColor))
            mousePress(middle, 20, 20)
            verify(Qt.colorEqual(fill.color, Theme.surfaceButtonStatusSecondaryPressedColor))
            mouseRelease(middle, 20, 20)
            middle.enabled = false
            verify(Qt.colorEqual(fill.color, Theme.surfaceLower1Color), "a disabled row keeps its colour")
            middle.enabled = true
            mouseMove(host, 5, 590)
        }

        function test_keyboardClick() {
            single.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(clicks.count, 3)
        }

        function test_sectionRow() {
            compare(section.height, 42)
            compare(section.width, 360)
            const tile = byName(section, "iconTile")
            compare(tile.width, 24)
            compare(tile.mapToItem(section, 0, 0).x, 16)
            const chevron = byName(section, "chevron")
            compare(chevron.width, 16)
            compare(chevron.mapToItem(section, 16, 0).x, section.width - 16)
            const icon = byName(section, "hintIcon")
            const hint = byName(section, "hintLabel")
            verify(!icon.visible && !hint.visible)
            section.hintText = "English"
            section.hintIcon.source = Theme.image("Icon/24/fill/warning_large")
            verify(icon.visible && hint.visible)
            waitForRendering(section)
            compare(hint.mapToItem(section, 0, 0).x, icon.mapToItem(section, icon.width, 0).x + 8)
            compare(chevron.mapToItem(section, 0, 0).x, hint.mapToItem(section, hint.width, 0).x + 8)
            // The name alone is centred; with a description both lines are.
            const name = byName(section, "nameLabel")
            fuzzyCompare(name.mapToItem(section, 0, name.height / 2).y, 21, 1)
            section.description = "<b>not</b> markup"
            const description = byName(section, "descriptionLabel")
            verify(description.visible)
            waitForRendering(section)
            compare(description.textFormat, Text.PlainText)
            fuzzyCompare((name.mapToItem(section, 0, 0).y
                          + description.mapToItem(section, 0, description.height).y) / 2, 21, 1)
            compare(section.height, 42)
            const background = section.background
            verify(Qt.colorEqual(background.color, "transparent"))
            section.highlighted = true
            verify(Qt.colorEqual(background.color, Theme.alpha(Theme.surfaceAccentColor, 0.3)))
        }
    }
}
