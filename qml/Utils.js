.pragma library

// Fills the placeholders of a translated text in one pass: each "%@" takes the next value of
// args in order, "%1" to "%99" the value at that number (Qt's rule: up to two digits). A
// placeholder without a value stays as it is, and a value is never read as a pattern, so a "$&"
// or a "%1" inside a value is shown as typed. args may also be one value.
function fill(template, args) {
    const values = Array.isArray(args) ? args : [args]
    const text = String(template)
    let out = ""
    let next = 0
    let i = 0
    while (i < text.length) {
        const c = text.charAt(i)
        if (c !== "%" || i + 1 >= text.length) {
            out += c
            i += 1
            continue
        }
        const d = text.charAt(i + 1)
        if (d === "@") {
            out += next < values.length ? String(values[next]) : "%@"
            next += 1
            i += 2
            continue
        }
        let digits = 0
        while (digits < 2 && i + 1 + digits < text.length
               && "0123456789".indexOf(text.charAt(i + 1 + digits)) >= 0)
            digits += 1
        const number = digits > 0 ? parseInt(text.substr(i + 1, digits), 10) : 0
        if (number >= 1 && number <= values.length) {
            out += String(values[number - 1])
            i += 1 + digits
            continue
        }
        out += c
        i += 1
    }
    return out
}

// The string form of each URL of a list (a list of URLs from C++ included), in order; nothing is
// filtered or converted, so a local file stays a file URL.
function urlsToStringPaths(urls) {
    return Array.from(urls ?? [], url => String(url))
}

// A length in whole seconds: "mm:ss" below one hour, "h:mm:ss" from one hour on.
function formatDuration(seconds) {
    const total = Math.max(0, Math.floor(Number(seconds) || 0))
    const two = n => (n < 10 ? "0" : "") + n
    const hours = Math.floor(total / 3600)
    const rest = two(Math.floor(total / 60) % 60) + ":" + two(total % 60)
    return hours > 0 ? hours + ":" + rest : rest
}

// The frame of a picture or video of w x h pixels in a message: the longer side brought into
// [small, large], or, for a strip longer than large / small times its shorter side, the shorter
// side instead; each side then cut at large. A side of 0 or less (no dimensions recorded) gives
// the default frame, large wide and three quarters of it high.
function mediaFrame(w, h, small, large) {
    w = Number(w) || 0
    h = Number(h) || 0
    if (w <= 0 || h <= 0)
        return Qt.size(large, large * 3 / 4)
    const longer = Math.max(w, h)
    const shorter = Math.min(w, h)
    const side = longer / shorter > large / small ? shorter : longer
    const scale = side <= small ? small / side : side <= large ? 1 : large / side
    return Qt.size(Math.min(w * scale, large), Math.min(h * scale, large))
}

// A duration in seconds, rounded to whole seconds: "00:ss" under a minute, "mm:ss" under an
// hour, else "h:mm:ss".
function formatDuration(seconds) {
    const total = Math.max(0, Math.round(Number(seconds) || 0))
    const two = n => (n < 10 ? "0" : "") + n
    const h = Math.floor(total / 3600)
    const m = Math.floor(total % 3600 / 60)
    const s = total % 60
    return h > 0 ? h + ":" + two(m) + ":" + two(s) : two(m) + ":" + two(s)
}

// A coordinate in degrees as a plain decimal number of at most six significant digits without
// trailing zeros, never in exponent form (0.00005 stays "0.00005").
function formatCoordinate(value) {
    const v = Number(Number(value).toPrecision(6))
    if (!isFinite(v) || v === 0)
        return "0"
    const decimals = Math.min(20, Math.max(0, 5 - Math.floor(Math.log10(Math.abs(v)))))
    let text = v.toFixed(decimals)
    if (text.indexOf(".") >= 0)
        text = text.replace(/0+$/, "").replace(/\.$/, "")
    return text
}

// The web map address of a point: base + "/?q=<latitude>,<longitude>"; empty unless base is an
// https address.
function locationUrl(base, latitude, longitude) {
    const text = String(base ?? "")
    if (!/^https:\/\/[^\s\/?#]+/i.test(text))
        return ""
    return text.replace(/\/+$/, "") + "/?q=" + formatCoordinate(latitude) + "," + formatCoordinate(longitude)
}
