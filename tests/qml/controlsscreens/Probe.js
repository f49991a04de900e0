.pragma library

// Colour arithmetic of the screens' pixel probes: what a colour drawn at an opacity looks like
// over another, a comparison that allows for the renderer's rounding, and the pixels of a place
// drawn in colour.

// top (its own alpha times opacity) over an opaque bottom.
function over(top, opacity, bottom) {
    const a = top.a * opacity
    return Qt.rgba(top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a),
                   top.b * a + bottom.b * (1 - a), 1)
}

// Each channel within tolerance (of 255) of the other's.
function near(seen, wanted, tolerance) {
    const t = (tolerance ?? 2) / 255
    return Math.abs(seen.r - wanted.r) <= t && Math.abs(seen.g - wanted.g) <= t
            && Math.abs(seen.b - wanted.b) <= t
}

function hex(c) {
    const part = v => ("0" + Math.round(v * 255).toString(16)).slice(-2)
    return "#" + part(c.r) + part(c.g) + part(c.b)
}

// A probe of one pixel: where it is in the window now and the colour it must have, taken while
// a shot's language and theme are on (in a ScreenTest's expectations).
function at(item, x, y, wanted, name, tolerance) {
    const point = item.mapToItem(null, x, y)
    return {
        "x": Math.round(point.x),
        "y": Math.round(point.y),
        // A copy: a colour read from a property follows the property.
        "wanted": Qt.rgba(wanted.r, wanted.g, wanted.b, wanted.a),
        "name": name,
        "tolerance": tolerance ?? 2
    }
}

// Checks the probes taken for each shot (by "<language>-<theme>") against its picture.
function check(testCase, shots, probes) {
    for (const key in probes) {
        for (const probe of probes[key]) {
            const seen = testCase.pixelAt(shots[key], probe.x, probe.y)
            testCase.verify(near(seen, probe.wanted, probe.tolerance),
                            key + " " + probe.name + " at " + probe.x + "," + probe.y + ": " + hex(seen)
                            + " instead of " + hex(probe.wanted))
        }
    }
}

// The pixels of image within rect (image coordinates) that are drawn in a colour, not a grey:
// emoji of the colour font, where text glyphs are grey or one tint.
function colouredPixels(image, rect) {
    let count = 0
    for (let y = Math.max(0, Math.floor(rect.y)); y < Math.min(image.height, rect.y + rect.height); ++y)
        for (let x = Math.max(0, Math.floor(rect.x)); x < Math.min(image.width, rect.x + rect.width); ++x) {
            const c = image.pixel(x, y)
            if (Math.max(c.r, c.g, c.b) - Math.min(c.r, c.g, c.b) > 0.3)
                count += 1
        }
    return count
}
