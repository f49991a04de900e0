pragma Singleton

import QtQuick

// Where every document takes its colours, fonts, length scale and picture addresses from. The
// colour tokens hold one of the two sets, "dark" (at start) or "light"; changeTheme copies a set
// onto them, so every binding follows in every open window. Lengths are the design's numbers
// times scaleFactor (px() of the main window); the fonts name the family Inter, whose nine
// weights the program adds before any document is made.
QtObject {
    id: theme

    // The default font's height rounded up, over 18, rounded: 1 for the usual desktop fonts of
    // 9 to 26 pixels, and never below 1, so that no length vanishes on a tiny font.
    readonly property real scaleFactor: theme.__scaleFactorFor(theme.__defaultFontMetrics.height)
    property string currentTheme: "dark"

    property color textAccentColor
    property color textPrimaryColor
    property color textSecondaryColor
    property color textErrorColor
    property color textAlwaysWhiteColor
    property color textTertiaryColor
    property color textPrimaryDisableColor
    property color textSystemPrimaryColor
    property color textQuaternaryColor
    property color textBrandColor
    property color textSuccessColor
    property color textPrimaryOnAccentColor
    property color textDisableColor
    property color textColorsOrangeColor
    property color textColorsRedColor
    property color textColorsGreenColor
    property color textColorsTurquoiseColor
    property color textColorsBlueColor
    property color textColorsPurpleColor
    property color textColorsPinkColor
    property color surfaceBgColor
    property color surfaceLowerColor
    property color surfaceAccentColor
    property color surfaceStrokeColor
    property color surfaceAccentDisableColor
    property color surfaceDimmer1Color
    property color surfaceSystemBgColor
    property color surfaceUpper1Color
    property color surfaceDimmer2Color
    property color surfaceLower1Color
    property color surfaceChrome1Color
    property color surfaceUpperColor
    property color surfaceDividerColor
    property color surfaceDimmerAccentColor
    property color surfaceGradient100Color
    property color surfaceGradient0Color
    property color surfaceLogoContainerColor
    property color surfaceChrome2Color
    property color surfaceLower3Color
    property color surfaceBgAlertsColor
    property color surfaceInputStatusHoverColor
    property color surfaceInputStatusFocusColor
    property color surfaceInputStatusErrorColor
    property color surfaceButtonStatusAccentPressedColor
    property color surfaceButtonStatusSecondaryHoverColor
    property color surfaceButtonStatusTertiaryHoverColor
    property color surfaceButtonStatusAccentHoverColor
    property color surfaceButtonStatusSecondaryPressedColor
    property color surfaceButtonStatusTertiaryPressedColor
    property color surfaceButtonStatusTertiaryWarningHoverColor
    property color surfaceButtonStatusTertiaryWarningPressedColor
    property color surfaceButtonStatusTertiaryPrimaryPressedColor
    property color surfaceButtonStatusTertiaryPrimaryHoverColor
    property color surfaceButtonStatusWarningHoverColor
    property color surfaceButtonStatusWarningColor
    property color surfaceButtonStatusSecondary2PressedColor
    property color surfaceButtonStatusWarningPressedColor
    property color surfaceActionStatusDefaultColor
    property color surfaceActionStatusHoverColor
    property color surfaceActionStatusPressedColor
    property color surfaceActionStatusDisableColor
    property color illustrationAccentColor
    property color illustrationAccentStrokeColor
    property color illustrationBgColor
    property color illustrationErrorColor
    property color illustrationErrorStrokeColor
    property color indicatorGreenLightColor
    property color indicatorMintLightColor
    property color indicatorBlueColor
    property color indicatorAzureColor
    property color indicatorBlueLightColor
    property color indicatorBlueDarkColor
    // The translucent pill under the conversation's date and service notices (white text).
    property color surfacePillColor

    // Every colour token with its "dark" and its "light" value, #AARRGGBB.
    readonly property var __palette: [
        ["textAccentColor", "#FF4870FF", "#FF4870FF"],
        ["textPrimaryColor", "#FFF1F2F5", "#FF000000"],
        ["textSecondaryColor", "#FF85878C", "#FF727479"],
        ["textErrorColor", "#FFFF6161", "#FFFF6161"],
        ["textAlwaysWhiteColor", "#FFFFFFFF", "#FFFFFFFF"],
        ["textTertiaryColor", "#FFEBEBF5", "#FF3C3C43"],
        ["textPrimaryDisableColor", "#FFF1F2F5", "#FFF1F2F5"],
        ["textSystemPrimaryColor", "#FFFFFFFF", "#FF000000"],
        ["textQuaternaryColor", "#FFEBEBF5", "#FF3C3C43"],
        ["textBrandColor", "#FFC23829", "#FFC23829"],
        ["textSuccessColor", "#FF34C759", "#FF34C759"],
        ["textPrimaryOnAccentColor", "#FFFFFFFF", "#FFFFFFFF"],
        ["textDisableColor", "#FF4870FF", "#FF4870FF"],
        ["textColorsOrangeColor", "#FFDF7312", "#FFAE5608"],
        ["textColorsRedColor", "#FFDD5252", "#FFC53A3A"],
        ["textColorsGreenColor", "#FF40A720", "#FF16800A"],
        ["textColorsTurquoiseColor", "#FF0CA287", "#FF037B64"],
        ["textColorsBlueColor", "#FF4870FF", "#FF3860EF"],
        ["textColorsPurpleColor", "#FFAF70FF", "#FF8B4CDB"],
        ["textColorsPinkColor", "#FFE556CE", "#FFBA2BA3"],
        ["surfaceBgColor", "#FF0F0F10", "#FFF2F2F6"],
        ["surfaceLowerColor", "#FF1D1D1F", "#FFFFFFFF"],
        ["surfaceAccentColor", "#FF4870FF", "#FF4870FF"],
        ["surfaceStrokeColor", "#FF3D3C43", "#FFC6C6C8"],
        ["surfaceAccentDisableColor", "#FF25387C", "#FF4462CB"],
        ["surfaceDimmer1Color", "#FF000000", "#FF000000"],
        ["surfaceSystemBgColor", "#FF000000", "#FFFFFFFF"],
        ["surfaceUpper1Color", "#FF787880", "#FF787880"],
        ["surfaceDimmer2Color", "#FF000000", "#FF000000"],
        ["surfaceLower1Color", "#FF1D1D1F", "#FFFFFFFF"],
        ["surfaceChrome1Color", "#FF0F0F10", "#FFF2F2F6"],
        ["surfaceUpperColor", "#FF1D1D1F", "#FFE3E3E8"],
        ["surfaceDividerColor", "#FF3D3C43", "#FF88888F"],
        ["surfaceDimmerAccentColor", "#FF4870FF", "#FF4870FF"],
        ["surfaceGradient100Color", "#FF0F0F10", "#FFF2F2F6"],
        ["surfaceGradient0Color", "#FF0F0F10", "#FFF2F2F6"],
        ["surfaceLogoContainerColor", "#FF000000", "#FF000000"],
        ["surfaceChrome2Color", "#FF1D1D1F", "#FF1D1D1F"],
        ["surfaceLower3Color", "#FFFFFFFF", "#FFFFFFFF"],
        ["surfaceBgAlertsColor", "#FF171717", "#FFF2F2F6"],
        ["surfaceInputStatusHoverColor", "#FF3B3D3F", "#FFB6BCC2"],
        ["surfaceInputStatusFocusColor", "#FF53555A", "#FF9A9DA4"],
        ["surfaceInputStatusErrorColor", "#FFFF6161", "#FFFF6161"],
        ["surfaceButtonStatusAccentPressedColor", "#FF2D62EB", "#FF2D62EB"],
        ["surfaceButtonStatusSecondaryHoverColor", "#FF252527", "#FFEFEFF4"],
        ["surfaceButtonStatusTertiaryHoverColor", "#FF4870FF", "#FF4870FF"],
        ["surfaceButtonStatusAccentHoverColor", "#FF4F7FFF", "#FF4F7FFF"],
        ["surfaceButtonStatusSecondaryPressedColor", "#FF19191A", "#FF19191A"],
        ["surfaceButtonStatusTertiaryPressedColor", "#FF4870FF", "#FF4870FF"],
        ["surfaceButtonStatusTertiaryWarningHoverColor", "#FFFF6161", "#FFFF6161"],
        ["surfaceButtonStatusTertiaryWarningPressedColor", "#FFFF6161", "#FFFF6161"],
        ["surfaceButtonStatusTertiaryPrimaryPressedColor", "#FFF1F2F5", "#FFF1F2F5"],
        ["surfaceButtonStatusTertiaryPrimaryHoverColor", "#FFF1F2F5", "#FFF1F2F5"],
        ["surfaceButtonStatusWarningHoverColor", "#FFFF7777", "#FFFF7777"],
        ["surfaceButtonStatusWarningColor", "#FFFF6161", "#FFFF6161"],
        ["surfaceButtonStatusSecondary2PressedColor", "#FFFFFFFF", "#FFFFFFFF"],
        ["surfaceButtonStatusWarningPressedColor", "#FFBB3939", "#FFBB3939"],
        ["surfaceActionStatusDefaultColor", "#FF1D1D1F", "#FFFFFFFF"],
        ["surfaceActionStatusHoverColor", "#FF252527", "#FFEFEFF4"],
        ["surfaceActionStatusPressedColor", "#FF19191A", "#FFDEDEE7"],
        ["surfaceActionStatusDisableColor", "#FF1C202F", "#FFE0E4F7"],
        ["illustrationAccentColor", "#FF4870FF", "#FF4870FF"],
        ["illustrationAccentStrokeColor", "#FF4870FF", "#FF4870FF"],
        ["illustrationBgColor", "#FF0F0F10", "#FFF2F2F6"],
        ["illustrationErrorColor", "#FFFF6161", "#FFFF6161"],
        ["illustrationErrorStrokeColor", "#FFFF6161", "#FFFF6161"],
        ["indicatorGreenLightColor", "#FF22C07D", "#FF22C07D"],
        ["indicatorMintLightColor", "#FF50C3CA", "#FF50C3CA"],
        ["indicatorBlueColor", "#FF6591E6", "#FF6591E6"],
        ["indicatorAzureColor", "#FF4C7EDF", "#FF91B6FF"],
        ["indicatorBlueLightColor", "#FF748CE3", "#FF88ACEE"],
        ["indicatorBlueDarkColor", "#FF2C46A3", "#FF6898F2"],
        // Dark enough on the light background for white text at 4.5:1.
        ["surfacePillColor", "#803D3C43", "#8F000000"]
    ]
    readonly property var __colorSets: theme.__makeSets(theme.__palette)

    readonly property font boldBodyFont: theme.__font(Font.DemiBold, 14)
    readonly property font boldCaption1Font: theme.__font(Font.Medium, 10)
    readonly property font boldFoornoteFont: theme.__font(Font.DemiBold, 12)
    readonly property font boldLargeTitleFont: theme.__font(Font.Bold, 26)
    readonly property font boldTitle1Font: theme.__font(Font.Bold, 22)
    readonly property font boldTitle2Font: theme.__font(Font.Bold, 18)
    readonly property font boldTitle3Font: theme.__font(Font.DemiBold, 16)
    readonly property font regularBodyFont: theme.__font(Font.Normal, 14)
    readonly property font regularBodyMonoFont: theme.__font(Font.Normal, 14)
    readonly property font regularFootnoteFont: theme.__font(Font.Normal, 12)
    readonly property font regularLargeTitleFont: theme.__font(Font.Normal, 26)
    readonly property font regularTitle1Font: theme.__font(Font.Normal, 22)
    readonly property font regularTitle2Font: theme.__font(Font.Normal, 18)
    readonly property font regularTitle25Font: theme.__font(Font.Normal, 20)
    readonly property font regularTitle3Font: theme.__font(Font.Normal, 15)

    readonly property var __defaultFontMetrics: FontMetrics {}

    function scale(value) {
        return theme.scaleFactor * value
    }

    function scaleSize(w, h) {
        return Qt.size(theme.scale(w), theme.scale(h))
    }

    // "Icon/24/line/Close" -> "qrc:/images/icon/24/line/close.svg"; the empty name shows nothing.
    function image(name) {
        if (name === "")
            return ""
        return ("qrc:/images/" + name + ".svg").toLowerCase()
    }

    function alpha(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    function changeTheme(name) {
        if (!theme.__colorSets.hasOwnProperty(name)) {
            console.error("Theme not found: " + name)
            return
        }
        theme.currentTheme = name
        theme.__apply(theme.__colorSets[name])
    }

    function nextTheme() {
        theme.changeTheme(theme.currentTheme === "dark" ? "light" : "dark")
    }

    function __scaleFactorFor(height) {
        return Math.max(1, Math.round(Math.ceil(height) / 18))
    }

    function __font(weight, size) {
        return Qt.font({
                           "family": "Inter",
                           "weight": weight,
                           "pixelSize": theme.scale(size),
                           "letterSpacing": 0
                       })
    }

    function __makeSets(palette) {
        const sets = {
            "dark": {},
            "light": {}
        }
        for (const row of palette) {
            sets.dark[row[0]] = row[1]
            sets.light[row[0]] = row[2]
        }
        return sets
    }

    function __apply(set) {
        for (const token in set)
            theme[token] = set[token]
    }

    Component.onCompleted: theme.__apply(theme.__colorSets.dark)
}
