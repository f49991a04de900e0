import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The push button, the text button and the action link as a user meets them: the colours of
// each state under the real mouse, the sizes, and activation by keyboard.
TestHost {
    id: host

    Column {
        x: 20
        y: 20
        spacing: 20

        Button {
            id: push

            text: "Save"
        }
        // Hover tracking is the platform's default, on for desktops (off offscreen).
        TextButton {
            id: textButton

            hoverEnabled: true
            text: "Next"
        }
        TextButton {
            id: iconButton

            icon.source: Theme.image("Icon/24/line/add")
            text: "Add"
        }
        ToolButton {
            id: toolButton

            icon.source: Theme.image("Icon/24/line/add")
        }
        ActionLink {
            id: link

            text: "Contact support"
        }
        Item {
            id: away

            width: 10
            height: 10
        }
    }

    SignalSpy {
        id: clicks

        signalName: "clicked"
    }
    SignalSpy {
        id: links

        target: link
        signalName: "linkActivated"
    }

    TestCase {
        name: "ButtonFocusRing"
        when: windowShown

        // The ring shows while the keyboard put the focus on the button, just outside its
        // shape, and not for a focus a click gave.
        function test_ring_data() {
            return [{"tag": "push button", "button": push},
                    {"tag": "text button", "button": textButton},
                    {"tag": "tool button", "button": toolButton}]
        }
        function test_ring(data) {
            const ring = findChild(data.button, "focusRing")
            verify(ring !== null)
            away.forceActiveFocus()
            verify(!ring.visible)
            data.button.forceActiveFocus(Qt.TabFocusReason)
            verify(ring.visible)
            const outside = ring.mapToItem(data.button, 0, 0)
            verify(outside.x < 0 && outside.y < 0 && ring.width > data.button.width)
            away.forceActiveFocus()
            verify(!ring.visible)
            data.button.forceActiveFocus(Qt.MouseFocusReason)
            verify(!ring.visible)
        }
    }

    TestCase {
        name: "Buttons"
        when: windowShown

        function init() {
            for (const button of [push, textButton, iconButton]) {
                button.enabled = true
                button.highlighted = false
            }
            push.danger = false
            push.outline = false
            push.flat = false
            push.text = "Save"
            textButton.type = TextButton.TypeNoBackground
            link.showUnderline = true
            mouseMove(away, 5, 5)
            clicks.clear()
            links.clear()
        }

        function body(button) {
            return findChild(button, "buttonBody")
        }

        // state: rest, hovered, pressed, disabled; a function (button) that shows it, and one
        // that ends it.
        function show(button, state) {
            if (state === "disabled")
                button.enabled = false
            if (state === "hovered" || state === "pressed")
                mouseMove(button, button.width / 2, button.height / 2)
            if (state === "pressed")
                mousePress(button, button.width / 2, button.height / 2)
        }
        function end(button, state) {
            if (state === "pressed")
                mouseRelease(button, button.width / 2, button.height / 2)
            mouseMove(away, 5, 5)
        }

        function test_pushStates_data() {
            // variant flags, state, body token, body opacity, text token, content opacity
            const rows = [[{}, "rest", "surfaceUpper1Color", 0.18, "textPrimaryColor", 1],
                          [{}, "hovered", "surfaceButtonStatusSecondaryHoverColor", 1, "textPrimaryColor", 1],
                          [{}, "pressed", "surfaceActionStatusPressedColor", 1, "textPrimaryColor", 1],
                          [{}, "disabled", "surfaceLowerColor", 0.3, "textPrimaryColor", 0.3],
                          [{
                               "highlighted": true
                           }, "rest", "surfaceAccentColor", 1, "textAlwaysWhiteColor", 1],
                          [{
                               "highlighted": true
                           }, "hovered", "surfaceButtonStatusAccentHoverColor", 1, "textAlwaysWhiteColor", 1],
                          [{
                               "highlighted": true
                           }, "pressed", "surfaceButtonStatusAccentPressedColor", 1, "textAlwaysWhiteColor", 1],
                          [{
                               "highlighted": true
                           }, "disabled", "surfaceActionStatusDisableColor", 1, "textDisableColor", 0.3],
                          [{
                               "danger": true
                           }, "rest", "surfaceButtonStatusTertiaryWarningHoverColor", 1, "textAlwaysWhiteColor", 1],
                          [{
                               "danger": true
                           }, "hovered", "surfaceButtonStatusWarningHoverColor", 1, "textAlwaysWhiteColor", 1],
                          [{
                               "danger": true
                           }, "disabled", "surfaceButtonStatusWarningColor", 0.3, "textAlwaysWhiteColor", 0.3],
                          [{
                               "flat": true,
                               "highlighted": true
                           }, "rest", "transparent", 1, "surfaceAccentColor", 1],
                          [{
                               "flat": true,
                               "highlighted": true
                           }, "hovered", "surfaceButtonStatusTertiaryHoverColor", 0.1, "surfaceAccentColor", 1],
                          [{
                               "flat": true,
                               "danger": true
                           }, "pressed", "surfaceButtonStatusTertiaryWarningPressedColor", 0.05, "textErrorColor", 1],
                          [{
                               "outline": true
                           }, "disabled", "transparent", 0, "textPrimaryColor", 0.3]]
            return rows.map(row => ({
                                        "tag": Object.keys(row[0]).join(" ") + " " + row[1],
                                        "flags": row[0],
                                        "state": row[1],
                                        "body": row[2],
                                        "bodyOpacity": row[3],
                                        "text": row[4],
                                        "contentOpacity": row[5]
                                    }))
        }

        function test_pushStates(data) {
            for (const flag in data.flags)
                push[flag] = data.flags[flag]
            show(push, data.state)
            const wanted = data.body === "transparent" ? Qt.rgba(0, 0, 0, 0) : Theme[data.body]
            compare(body(push).color, wanted, "body")
            compare(body(push).opacity, data.bodyOpacity, "body opacity")
            compare(push.contentItem.color, Theme[data.text], "text")
            compare(push.contentItem.opacity, data.contentOpacity, "content opacity")
            end(push, data.state)
        }

        function test_pushBorder() {
            const border = findChild(push, "buttonBorder")
            verify(!border.visible)
            push.outline = true
            verify(border.visible)
            compare(border.border.color, Theme.textPrimaryColor)
            push.highlighted = true
            compare(border.border.color, Theme.surfaceAccentDisableColor)
            compare(border.opacity, 1)
            push.enabled = false
            compare(border.opacity, 0.3)
            // Outline and flat together: the outline/flat body, the border shown.
            push.flat = true
            verify(border.visible)
            compare(body(push).opacity, 0)
        }

        function test_pushSize() {
            compare(push.width, 138)
            compare(push.height, 46)
            push.text = "A much longer text than the button's width holds"
            compare(push.width, push.contentItem.implicitWidth + 18)
            verify(push.width > 138)
        }

        function test_textButtonLooks() {
            const background = findChild(textButton, "textButtonBackground")
            const row = findChild(textButton, "textButtonRow")
            // No type: transparent, accent text, no reaction to hover.
            compare(background.color, Qt.rgba(0, 0, 0, 0))
            compare(textButton.color, Theme.textAccentColor)
            mouseMove(textButton, textButton.width / 2, textButton.height / 2)
            verify(textButton.hovered)
            compare(textButton.color, Theme.textAccentColor)
            mousePress(textButton, textButton.width / 2, textButton.height / 2)
            compare(textButton.color, Theme.surfaceButtonStatusAccentPressedColor)
            mouseRelease(textButton, textButton.width / 2, textButton.height / 2)
            mouseMove(away, 5, 5)
            // Highlighted keeps the hover colour.
            textButton.highlighted = true
            compare(textButton.color, Theme.surfaceButtonStatusAccentHoverColor)
            textButton.highlighted = false
            // Disabled: black at 0.3 behind the text at half opacity, colour unchanged.
            textButton.enabled = false
            compare(background.color, Qt.rgba(0, 0, 0, 0.3))
            compare(background.radius, 12)
            compare(row.opacity, 0.5)
            compare(textButton.color, Theme.textAccentColor)
            // Disabled secondary and primary: their rest colour at 0.3.
            textButton.type = TextButton.TypeSecondary
            compare(background.color, Theme.alpha(Theme.surfaceUpper1Color, 0.3))
            textButton.type = TextButton.TypePrimary
            compare(background.color, Theme.alpha(Theme.surfaceAccentColor, 0.3))
            compare(textButton.color, Theme.textAlwaysWhiteColor)
            textButton.enabled = true
            // Hovering a primary button changes only the background.
            mouseMove(textButton, textButton.width / 2, textButton.height / 2)
            compare(background.color, Theme.surfaceButtonStatusAccentHoverColor)
            compare(textButton.color, Theme.textAlwaysWhiteColor)
            // The tertiary type's border.
            textButton.type = TextButton.TypeTertiary
            compare(background.border.width, 1)
            compare(background.border.color, Theme.surfaceAccentDisableColor)
        }

        function test_textButtonContent() {
            const icon = findChild(iconButton, "textButtonIcon")
            const label = findChild(iconButton, "textButtonText")
            tryCompare(icon, "implicitWidth", 24)
            compare(iconButton.implicitWidth, 24 + 8 + label.implicitWidth)
            compare(icon.color, iconButton.color)
            // The icon alone, at its own size or at the size asked for.
            iconButton.text = ""
            tryCompare(iconButton, "implicitWidth", 24)
            iconButton.icon.width = 16
            iconButton.icon.height = 16
            tryCompare(icon, "implicitWidth", 16)
            tryCompare(iconButton, "implicitWidth", 16)
            iconButton.icon.width = 0
            iconButton.icon.height = 0
            iconButton.text = "Add"
            // Centred between unequal paddings.
            iconButton.leftPadding = 8
            iconButton.rightPadding = 12
            iconButton.width = 200
            waitForRendering(iconButton)
            const row = findChild(iconButton, "textButtonRow")
            const left = row.mapToItem(iconButton, 0, 0).x
            fuzzyCompare(left - 8, 200 - 12 - (left + row.width), 1)
            iconButton.leftPadding = 0
            iconButton.rightPadding = 0
        }

        function test_actionLink() {
            const underline = findChild(link, "actionLinkUnderline")
            compare(link.color, Theme.surfaceAccentColor)
            compare(underline.y, link.height)
            compare(underline.width, link.width)
            verify(!link.containsMouse)
            mouseMove(link, 3, 3)
            verify(link.containsMouse)
            mouseClick(link, 3, 3)
            compare(links.count, 1)
            compare(links.signalArguments[0][0], "")
            link.showUnderline = false
            verify(!underline.visible)
            link.color = Theme.textPrimaryColor
            compare(underline.color, Theme.surfaceAccentColor)
        }

        // Space and Return activate a focused button; a disabled one stays quiet.
        function test_keyboard_data() {
            return [{
                    "tag": "push button, space",
                    "button": push,
                    "key": Qt.Key_Space
                }, {
                    "tag": "push button, return",
                    "button": push,
                    "key": Qt.Key_Return
                }, {
                    "tag": "push button, enter",
                    "button": push,
                    "key": Qt.Key_Enter
                }, {
                    "tag": "text button, space",
                    "button": textButton,
                    "key": Qt.Key_Space
                }, {
                    "tag": "text button, return",
                    "button": textButton,
                    "key": Qt.Key_Return
                }]
        }

        // A checkable button (edit turning into done) toggles on Return as on Space.
        function test_checkableByKeyboard() {
            clicks.target = textButton
            clicks.clear()
            textButton.checkable = true
            textButton.checked = false
            textButton.forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(textButton.checked)
            keyClick(Qt.Key_Space)
            verify(!textButton.checked)
            compare(clicks.count, 2)
            textButton.checkable = false
        }

        function test_keyboard(data) {
            clicks.target = data.button
            clicks.clear()
            data.button.forceActiveFocus()
            keyClick(data.key)
            compare(clicks.count, 1)
            data.button.enabled = false
            keyClick(data.key)
            compare(clicks.count, 1)
        }
    }
}
