.pragma library

// The length limit of a text field, in UTF-16 code units as the field counts them, that never
// leaves half of a surrogate pair (an emoji, a character outside the first plane).

function __isHigh(code) {
    return code >= 0xD800 && code <= 0xDBFF
}
function __isLow(code) {
    return code >= 0xDC00 && code <= 0xDFFF
}
// Whether a cut at index would split a pair.
function __splits(text, index) {
    return index > 0 && index < text.length && __isHigh(text.charCodeAt(index - 1))
            && __isLow(text.charCodeAt(index))
}

// What an insertion that left cursor after it keeps within max: the units just before cursor
// that are too many go, one more where the cut would split a pair. {text, removed} with the
// units removed (the cursor belongs at cursor - removed), or null when text fits. A text still
// too long after that (an insertion did not end at cursor) loses its tail.
function cutInsertion(text, cursor, max) {
    const over = text.length - max
    if (over <= 0)
        return null
    let start = Math.max(0, cursor - over)
    if (__splits(text, start))
        start -= 1
    const kept = text.slice(0, start) + text.slice(cursor)
    return {"text": fit(kept, max), "removed": cursor - start}
}

// The longest start of text within max units that ends on a whole character.
function fit(text, max) {
    if (text.length <= max)
        return text
    return text.slice(0, __splits(text, max) ? max - 1 : max)
}
