.pragma library

// The geometry and state rules of the styled controls, kept out of the documents so that they
// are tested on their own.

function clamp(value, low, high) {
    return Math.max(low, Math.min(high, value))
}

// x of a check mark or switch inside its control. With a text it sits at the control's leading
// edge (leading true) or trailing edge, mirrored in a right-to-left layout; without one it is
// centred between the paddings.
function indicatorX(control, indicatorWidth, leading) {
    if (control.text === "")
        return control.leftPadding + (control.availableWidth - indicatorWidth) / 2
    const atLeft = leading !== control.mirrored
    return atLeft ? control.leftPadding : control.width - indicatorWidth - control.rightPadding
}

// x of a switch's knob in its track: under the position, kept inset from both ends.
function knobX(visualPosition, trackWidth, knobWidth, inset) {
    return clamp(visualPosition * trackWidth - knobWidth / 2 - inset, inset,
                 trackWidth - knobWidth - inset)
}

// The field's required-text check: only U+0020 counts as blank.
function isBlank(text) {
    return String(text).split(" ").join("").length < 1
}

// Arc of the round progress ring in degrees: a half ring (or none, while the transfer is not
// running) until the progress first changes, then the progress alone.
function ringDegree(progressSeen, progress, active) {
    if (progressSeen)
        return progress * 360
    return active ? 180 : 0
}

function ringSpins(progress, active) {
    return active && progress === 0
}

// The moving segment of an indeterminate bar at phase 0..1, as fractions [start, end] of the
// track: a segment of the given length enters at the leading edge and leaves at the trailing
// one, cut to the track.
function indeterminateSpan(phase, length) {
    const start = phase * (1 + length) - length
    return [clamp(start, 0, 1), clamp(start + length, 0, 1)]
}
