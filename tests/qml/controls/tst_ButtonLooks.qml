import QtQuick
import QtTest
import dwel.vorlane

// The colour tables of the push, text and tool buttons, token by token: the theme handed to them
// answers each token with its name, so a wrong token is found even where two tokens share a
// colour.
TestCase {
    id: testCase

    name: "ButtonLooks"

    // Any token read gives its name; alpha(c, a) gives "name@a".
    readonly property var names: new Proxy({}, {
                                               "get": function (target, key) {
                                                   if (key === "alpha")
                                                       return (c, a) => String(c) + "@" + a
                                                   return String(key)
                                               }
                                           })

    // The four states, each also holding the states it must win over.
    function stateOf(name) {
        return {
            "disabled": {
                "enabled": false,
                "down": true,
                "hovered": true
            },
            "pressed": {
                "enabled": true,
                "down": true,
                "hovered": true
            },
            "hovered": {
                "enabled": true,
                "down": false,
                "hovered": true
            },
            "rest": {
                "enabled": true,
                "down": false,
                "hovered": false
            }
        }[name]
    }

    function withKind(state, kind, standard) {
        const s = Object.assign({}, stateOf(state))
        s.highlighted = kind.highlighted
        s.danger = kind.danger
        s.standard = standard
        s.baseColor = "base"
        return s
    }

    // Tool button icon colour: state, case, the flags of the case (the case tested first also
    // holds where the order matters), standard and outline/flat colours.
    function test_toolIcon_data() {
        const rows = [["disabled", "danger", true, true, "surfaceButtonStatusTertiaryWarningHoverColor", "base"],
                      ["disabled", "highlighted", true, false, "textQuaternaryColor", "base"],
                      ["disabled", "otherwise", false, false, "surfaceLowerColor", "base"],
                      ["pressed", "highlighted", true, true, "surfaceButtonStatusAccentPressedColor",
                       "surfaceButtonStatusTertiaryPressedColor"],
                      ["pressed", "danger", false, true, "surfaceButtonStatusWarningPressedColor",
                       "surfaceButtonStatusTertiaryWarningPressedColor"],
                      ["pressed", "otherwise", false, false, "surfaceButtonStatusSecondaryPressedColor",
                       "surfaceButtonStatusTertiaryPrimaryPressedColor"],
                      ["hovered", "highlighted", true, true, "surfaceButtonStatusAccentHoverColor",
                       "surfaceButtonStatusTertiaryHoverColor"],
                      ["hovered", "danger", false, true, "surfaceButtonStatusWarningHoverColor",
                       "surfaceButtonStatusTertiaryWarningHoverColor"],
                      ["hovered", "otherwise", false, false, "surfaceButtonStatusAccentHoverColor",
                       "surfaceButtonStatusTertiaryPrimaryHoverColor"],
                      ["rest", "danger", true, true, "surfaceButtonStatusTertiaryWarningHoverColor", "base"],
                      ["rest", "highlighted", true, false, "surfaceAccentColor", "base"],
                      ["rest", "otherwise", false, false, "textSecondaryColor", "base"]]
        return rows.map(row => ({
                                    "tag": row[0] + ", " + row[1],
                                    "state": row[0],
                                    "kind": {
                                        "highlighted": row[2],
                                        "danger": row[3]
                                    },
                                    "standard": row[4],
                                    "other": row[5]
                                }))
    }

    function test_toolIcon(data) {
        compare(ButtonLooks.toolIcon(names, withKind(data.state, data.kind, true)), data.standard, "standard")
        compare(ButtonLooks.toolIcon(names, withKind(data.state, data.kind, false)), data.other, "outline or flat")
    }

    function test_toolIconOpacity_data() {
        return [{
                "tag": "disabled standard highlighted",
                "state": "disabled",
                "highlighted": true,
                "standard": true,
                "opacity": 0.18
            }, {
                "tag": "disabled standard plain",
                "state": "disabled",
                "highlighted": false,
                "standard": true,
                "opacity": 1
            }, {
                "tag": "disabled flat highlighted",
                "state": "disabled",
                "highlighted": true,
                "standard": false,
                "opacity": 1
            }, {
                "tag": "enabled standard highlighted",
                "state": "rest",
                "highlighted": true,
                "standard": true,
                "opacity": 1
            }]
    }

    function test_toolIconOpacity(data) {
        const s = withKind(data.state, {
                               "highlighted": data.highlighted,
                               "danger": false
                           }, data.standard)
        compare(ButtonLooks.toolIconOpacity(s), data.opacity)
    }

    function test_toolBackground_data() {
        return [{
                "tag": "disabled",
                "state": "disabled",
                "color": "disabled",
                "opacity": 0.05
            }, {
                "tag": "disabled, only hovered",
                "state": {
                    "enabled": false,
                    "down": false,
                    "hovered": true
                },
                "color": "disabled",
                "opacity": 0.1
            }, {
                "tag": "pressed",
                "state": "pressed",
                "color": "down",
                "opacity": 0.05
            }, {
                "tag": "hovered",
                "state": "hovered",
                "color": "hovered",
                "opacity": 0.1
            }, {
                "tag": "rest",
                "state": "rest",
                "color": "rest",
                "opacity": 1
            }]
    }

    function test_toolBackground(data) {
        const s = typeof data.state === "string" ? stateOf(data.state) : data.state
        const colors = {
            "rest": "rest",
            "hovered": "hovered",
            "down": "down",
            "disabled": "disabled"
        }
        compare(ButtonLooks.toolBackground(colors, s), data.color)
        compare(ButtonLooks.toolBackgroundOpacity(s), data.opacity)
    }

    // Push button body colour: per state, standard highlighted, danger, plain, then outline/flat
    // highlighted, danger, plain.
    function test_pushBody_data() {
        const rows = [["disabled", ["surfaceActionStatusDisableColor", "surfaceButtonStatusWarningColor",
                                    "surfaceLowerColor", "transparent", "transparent", "transparent"]],
                      ["pressed", ["surfaceButtonStatusAccentPressedColor", "surfaceButtonStatusWarningPressedColor",
                                   "surfaceActionStatusPressedColor", "surfaceButtonStatusTertiaryPressedColor",
                                   "surfaceButtonStatusTertiaryWarningPressedColor",
                                   "surfaceButtonStatusTertiaryPrimaryPressedColor"]],
                      ["hovered", ["surfaceButtonStatusAccentHoverColor", "surfaceButtonStatusWarningHoverColor",
                                   "surfaceButtonStatusSecondaryHoverColor", "surfaceButtonStatusTertiaryHoverColor",
                                   "surfaceButtonStatusTertiaryWarningHoverColor",
                                   "surfaceButtonStatusTertiaryPrimaryHoverColor"]],
                      ["rest", ["surfaceAccentColor", "surfaceButtonStatusTertiaryWarningHoverColor",
                                "surfaceUpper1Color", "transparent", "transparent", "transparent"]]]
        return rows.map(row => ({
                                    "tag": row[0],
                                    "state": row[0],
                                    "colors": row[1]
                                }))
    }

    function test_pushBody(data) {
        const kinds = [{
                           "highlighted": true,
                           "danger": false
                       }, {
                           "highlighted": false,
                           "danger": true
                       }, {
                           "highlighted": false,
                           "danger": false
                       }]
        for (let look = 0; look < 2; ++look) {
            for (let k = 0; k < 3; ++k) {
                const s = withKind(data.state, kinds[k], look === 0)
                compare(ButtonLooks.pushBody(names, s), data.colors[look * 3 + k],
                        (look === 0 ? "standard " : "outline/flat ") + ["highlighted", "danger", "plain"][k])
            }
        }
        // Both highlighted and danger: at rest danger wins, in every other state highlighted.
        const both = withKind(data.state, {
                                  "highlighted": true,
                                  "danger": true
                              }, true)
        compare(ButtonLooks.pushBody(names, both), data.colors[data.state === "rest" ? 1 : 0], "both")
    }

    function test_pushBodyOpacity_data() {
        // state, highlighted, danger, standard, opacity
        const rows = [["rest", false, false, true, 0.18], ["hovered", false, false, true, 1],
                      ["pressed", false, false, true, 1], ["disabled", false, false, true, 0.3],
                      ["disabled", false, true, true, 0.3], ["disabled", true, false, true, 1],
                      ["rest", true, false, true, 1], ["rest", false, true, true, 1],
                      ["disabled", true, false, false, 0], ["pressed", true, false, false, 0.05],
                      ["hovered", false, true, false, 0.1], ["rest", false, false, false, 1]]
        return rows.map(row => ({
                                    "tag": row[0] + (row[1] ? " highlighted" : "") + (row[2] ? " danger" : "")
                                           + (row[3] ? " standard" : " outline/flat"),
                                    "state": row[0],
                                    "kind": {
                                        "highlighted": row[1],
                                        "danger": row[2]
                                    },
                                    "standard": row[3],
                                    "opacity": row[4]
                                }))
    }

    function test_pushBodyOpacity(data) {
        compare(ButtonLooks.pushBodyOpacity(withKind(data.state, data.kind, data.standard)), data.opacity)
    }

    function test_pushText_data() {
        // highlighted, danger, standard, enabled, colour
        const rows = [[false, true, false, true, "textErrorColor"], [true, true, false, true, "textErrorColor"],
                      [true, false, false, true, "surfaceAccentColor"], [true, false, true, false, "textDisableColor"],
                      [true, false, true, true, "textAlwaysWhiteColor"], [false, true, true, false,
                                                                          "textAlwaysWhiteColor"],
                      [false, false, true, true, "textPrimaryColor"], [false, false, false, false,
                                                                       "textPrimaryColor"]]
        return rows.map(row => ({
                                    "tag": (row[0] ? "highlighted " : "") + (row[1] ? "danger " : "") + (row[2] ? "standard" : "outline/flat")
                                           + (row[3] ? "" : " disabled"),
                                    "kind": {
                                        "highlighted": row[0],
                                        "danger": row[1]
                                    },
                                    "standard": row[2],
                                    "state": row[3] ? "rest" : "disabled",
                                    "color": row[4]
                                }))
    }

    function test_pushText(data) {
        compare(ButtonLooks.pushText(names, withKind(data.state, data.kind, data.standard)), data.color)
        // Hover and press leave the text colour alone.
        if (data.state === "rest") {
            compare(ButtonLooks.pushText(names, withKind("hovered", data.kind, data.standard)), data.color)
            compare(ButtonLooks.pushText(names, withKind("pressed", data.kind, data.standard)), data.color)
        }
    }

    function test_textButtonSets_data() {
        // background, hovered, pressed, foreground, foreground hovered, foreground pressed, border
        const clear = "#00000000"
        const rows = [["TypePrimary", "surfaceAccentColor", "surfaceButtonStatusAccentHoverColor",
                       "surfaceButtonStatusAccentPressedColor", "textAlwaysWhiteColor", "", "", 0],
                      ["TypeSecondary", "surfaceUpper1Color@0.18", "surfaceButtonStatusSecondaryHoverColor",
                       "surfaceActionStatusPressedColor", "textPrimaryColor", "", "", 0],
                      ["TypeTertiary", clear, "surfaceButtonStatusTertiaryHoverColor@0.1",
                       "surfaceButtonStatusTertiaryPressedColor@0.05", "textAccentColor", "", "", 1],
                      ["TypeQuaternary", clear, "surfaceButtonStatusTertiaryHoverColor@0.1",
                       "surfaceButtonStatusTertiaryPressedColor@0.05", "textAccentColor", "", "", 0],
                      ["TypeQuaternaryWarning", clear, "surfaceButtonStatusTertiaryWarningHoverColor@0.1",
                       "surfaceButtonStatusTertiaryWarningPressedColor@0.05", "textErrorColor", "", "", 0],
                      ["TypeQuaternaryPrimary", clear, "surfaceButtonStatusTertiaryPrimaryHoverColor",
                       "surfaceButtonStatusTertiaryPrimaryPressedColor", "textPrimaryColor", "", "", 0],
                      ["TypeNoBackground", clear, clear, clear, "textAccentColor", "surfaceButtonStatusAccentHoverColor",
                       "surfaceButtonStatusAccentPressedColor", 0]]
        return rows.map((row, index) => ({
                                             "tag": row[0],
                                             "type": index,
                                             "row": row
                                         }))
    }

    function test_textButtonSets(data) {
        compare(TextButton[data.tag], data.type, "the enum's order")
        const set = ButtonLooks.textButtonSet(names, data.type)
        const row = data.row
        compare(String(set.background), row[1])
        compare(String(set.backgroundHovered), row[2])
        compare(String(set.backgroundPressed), row[3])
        compare(set.foreground, row[4])
        compare(set.foregroundHovered, row[5] || row[4])
        compare(set.foregroundPressed, row[6] || row[4])
        compare(set.borderWidth, row[7])
        compare(set.borderColor, "surfaceAccentDisableColor")
    }

    function test_textButtonSetOutsideTheTypes() {
        compare(ButtonLooks.textButtonSet(names, 9).foregroundPressed, "surfaceButtonStatusAccentPressedColor")
        compare(ButtonLooks.textButtonSet(names, -1).foreground, "textAccentColor")
    }

    // Text and icon: pressed, then highlighted; hover takes no part. Background: disabled (rest
    // at 0.3), pressed, hovered, rest.
    function test_textButtonStates() {
        const set = ButtonLooks.textButtonSet(names, TextButton.TypeNoBackground)
        const at = (enabled, down, hovered, highlighted) => ({
                                                                  "enabled": enabled,
                                                                  "down": down,
                                                                  "hovered": hovered,
                                                                  "highlighted": highlighted
                                                              })
        compare(ButtonLooks.textButtonForeground(set, at(true, false, true, false)), "textAccentColor")
        compare(ButtonLooks.textButtonForeground(set, at(true, false, false, true)), "surfaceButtonStatusAccentHoverColor")
        compare(ButtonLooks.textButtonForeground(set, at(true, true, true, true)), "surfaceButtonStatusAccentPressedColor")
        compare(ButtonLooks.textButtonForeground(set, at(false, false, false, false)), "textAccentColor")
        const primary = ButtonLooks.textButtonSet(names, TextButton.TypePrimary)
        compare(ButtonLooks.textButtonBackground(names, primary, at(false, true, true, false)), "surfaceAccentColor@0.3")
        compare(ButtonLooks.textButtonBackground(names, primary, at(true, true, true, false)),
                "surfaceButtonStatusAccentPressedColor")
        compare(ButtonLooks.textButtonBackground(names, primary, at(true, false, true, false)),
                "surfaceButtonStatusAccentHoverColor")
        compare(ButtonLooks.textButtonBackground(names, primary, at(true, false, false, true)), "surfaceAccentColor")
    }
}
