.pragma library

// The colour tables of the push, text and tool buttons. Each function takes the theme (any
// object with the colour tokens as properties: Theme in the documents) and the button's state:
// { enabled, down, hovered, highlighted, danger, standard, baseColor }, where standard means
// neither outline nor flat, and down and hovered are the button's own or lent ones. A binding
// that calls them follows every token and state it reads.

// The push button's body colour: by state (disabled, pressed, hovered, resting), then by kind
// (highlighted, danger, plain; at rest danger comes first).
function pushBody(theme, s) {
    if (!s.enabled) {
        if (!s.standard)
            return "transparent"
        return s.highlighted ? theme.surfaceActionStatusDisableColor
                             : s.danger ? theme.surfaceButtonStatusWarningColor
                                        : theme.surfaceLowerColor
    }
    if (s.down) {
        if (s.standard)
            return s.highlighted ? theme.surfaceButtonStatusAccentPressedColor
                                 : s.danger ? theme.surfaceButtonStatusWarningPressedColor
                                            : theme.surfaceActionStatusPressedColor
        return s.highlighted ? theme.surfaceButtonStatusTertiaryPressedColor
                             : s.danger ? theme.surfaceButtonStatusTertiaryWarningPressedColor
                                        : theme.surfaceButtonStatusTertiaryPrimaryPressedColor
    }
    if (s.hovered) {
        if (s.standard)
            return s.highlighted ? theme.surfaceButtonStatusAccentHoverColor
                                 : s.danger ? theme.surfaceButtonStatusWarningHoverColor
                                            : theme.surfaceButtonStatusSecondaryHoverColor
        return s.highlighted ? theme.surfaceButtonStatusTertiaryHoverColor
                             : s.danger ? theme.surfaceButtonStatusTertiaryWarningHoverColor
                                        : theme.surfaceButtonStatusTertiaryPrimaryHoverColor
    }
    if (!s.standard)
        return "transparent"
    return s.danger ? theme.surfaceButtonStatusTertiaryWarningHoverColor
                    : s.highlighted ? theme.surfaceAccentColor : theme.surfaceUpper1Color
}

// The push button's body opacity: outline and flat bodies only tint while hovered or pressed;
// a standard body fades when disabled (unless highlighted) and rests faint when plain.
function pushBodyOpacity(s) {
    if (!s.standard) {
        if (!s.enabled)
            return 0
        if (s.down)
            return 0.05
        if (s.hovered)
            return 0.1
    }
    if (!s.enabled && !s.highlighted)
        return 0.3
    if (s.enabled && !s.down && !s.hovered && s.standard && !s.highlighted && !s.danger)
        return 0.18
    return 1
}

// The push button's text colour, the same in every state but disabled.
function pushText(theme, s) {
    if (s.danger && !s.standard)
        return theme.textErrorColor
    if (s.highlighted && !s.standard)
        return theme.surfaceAccentColor
    if (s.highlighted && !s.enabled)
        return theme.textDisableColor
    if (s.highlighted || s.danger)
        return theme.textAlwaysWhiteColor
    return theme.textPrimaryColor
}

// The text button's colour sets, in the order of its Type enum; a type outside them takes the
// last (no background).
function textButtonSet(theme, type) {
    const accent = theme.textAccentColor
    const clear = Qt.rgba(0, 0, 0, 0)
    const sets = [{
                      "background": theme.surfaceAccentColor,
                      "backgroundHovered": theme.surfaceButtonStatusAccentHoverColor,
                      "backgroundPressed": theme.surfaceButtonStatusAccentPressedColor,
                      "foreground": theme.textAlwaysWhiteColor,
                      "borderWidth": 0
                  }, {
                      "background": theme.alpha(theme.surfaceUpper1Color, 0.18),
                      "backgroundHovered": theme.surfaceButtonStatusSecondaryHoverColor,
                      "backgroundPressed": theme.surfaceActionStatusPressedColor,
                      "foreground": theme.textPrimaryColor,
                      "borderWidth": 0
                  }, {
                      "background": clear,
                      "backgroundHovered": theme.alpha(theme.surfaceButtonStatusTertiaryHoverColor, 0.1),
                      "backgroundPressed": theme.alpha(theme.surfaceButtonStatusTertiaryPressedColor, 0.05),
                      "foreground": accent,
                      "borderWidth": 1
                  }, {
                      "background": clear,
                      "backgroundHovered": theme.alpha(theme.surfaceButtonStatusTertiaryHoverColor, 0.1),
                      "backgroundPressed": theme.alpha(theme.surfaceButtonStatusTertiaryPressedColor, 0.05),
                      "foreground": accent,
                      "borderWidth": 0
                  }, {
                      "background": clear,
                      "backgroundHovered": theme.alpha(theme.surfaceButtonStatusTertiaryWarningHoverColor, 0.1),
                      "backgroundPressed": theme.alpha(theme.surfaceButtonStatusTertiaryWarningPressedColor, 0.05),
                      "foreground": theme.textErrorColor,
                      "borderWidth": 0
                  }, {
                      "background": clear,
                      "backgroundHovered": theme.surfaceButtonStatusTertiaryPrimaryHoverColor,
                      "backgroundPressed": theme.surfaceButtonStatusTertiaryPrimaryPressedColor,
                      "foreground": theme.textPrimaryColor,
                      "borderWidth": 0
                  }, {
                      "background": clear,
                      "backgroundHovered": clear,
                      "backgroundPressed": clear,
                      "foreground": accent,
                      "foregroundHovered": theme.surfaceButtonStatusAccentHoverColor,
                      "foregroundPressed": theme.surfaceButtonStatusAccentPressedColor,
                      "borderWidth": 0
                  }]
    const set = sets[type] ?? sets[sets.length - 1]
    set.foregroundHovered = set.foregroundHovered ?? set.foreground
    set.foregroundPressed = set.foregroundPressed ?? set.foreground
    set.borderColor = theme.surfaceAccentDisableColor
    return set
}

// The text button's text and icon colour: pressed, then highlighted (the hover colour as a
// lasting emphasis); hover itself changes nothing.
function textButtonForeground(set, s) {
    return s.down ? set.foregroundPressed : s.highlighted ? set.foregroundHovered : set.foreground
}

// The text button's background: disabled (the rest colour with its alpha replaced by 0.3, so a
// transparent one turns black at 0.3) wins over pressed, pressed over hovered.
function textButtonBackground(theme, set, s) {
    if (!s.enabled)
        return theme.alpha(set.background, 0.3)
    return s.down ? set.backgroundPressed : s.hovered ? set.backgroundHovered : set.background
}

// The tool button's icon colour: by state (disabled, pressed, hovered, at rest), then by case.
// Disabled and at rest test danger before highlighted; pressed and hovered the other way round.
// Outline and flat buttons show baseColor when disabled and at rest.
function toolIcon(theme, s) {
    if (!s.enabled) {
        if (!s.standard)
            return s.baseColor
        return s.danger ? theme.surfaceButtonStatusTertiaryWarningHoverColor
                        : s.highlighted ? theme.textQuaternaryColor : theme.surfaceLowerColor
    }
    if (s.down) {
        if (s.standard)
            return s.highlighted ? theme.surfaceButtonStatusAccentPressedColor
                                 : s.danger ? theme.surfaceButtonStatusWarningPressedColor
                                            : theme.surfaceButtonStatusSecondaryPressedColor
        return s.highlighted ? theme.surfaceButtonStatusTertiaryPressedColor
                             : s.danger ? theme.surfaceButtonStatusTertiaryWarningPressedColor
                                        : theme.surfaceButtonStatusTertiaryPrimaryPressedColor
    }
    if (s.hovered) {
        if (s.standard)
            return s.highlighted ? theme.surfaceButtonStatusAccentHoverColor
                                 : s.danger ? theme.surfaceButtonStatusWarningHoverColor
                                            : theme.surfaceButtonStatusAccentHoverColor
        return s.highlighted ? theme.surfaceButtonStatusTertiaryHoverColor
                             : s.danger ? theme.surfaceButtonStatusTertiaryWarningHoverColor
                                        : theme.surfaceButtonStatusTertiaryPrimaryHoverColor
    }
    if (!s.standard)
        return s.baseColor
    return s.danger ? theme.surfaceButtonStatusTertiaryWarningHoverColor
                    : s.highlighted ? theme.surfaceAccentColor : theme.textSecondaryColor
}

// The tool button's icon opacity: faint only when disabled, standard and highlighted.
function toolIconOpacity(s) {
    return !s.enabled && s.standard && s.highlighted ? 0.18 : 1
}

// The tool button's background colour (drawn only while filled), given its four colours
// { rest, hovered, down, disabled }.
function toolBackground(colors, s) {
    if (!s.enabled)
        return colors.disabled
    return s.down ? colors.down : s.hovered ? colors.hovered : colors.rest
}

// The tool button's background opacity, whatever enabled is: a faint wash while hovered or
// pressed.
function toolBackgroundOpacity(s) {
    return s.down ? 0.05 : s.hovered ? 0.1 : 1
}
