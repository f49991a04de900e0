.pragma library

// The one rule of the password entries (the hiding password, the sync splash's application
// password): in every language the typed text or the digit cells read left to right from the
// entry's left end, and the show button stands at its right end, clear of them.

function windowRect(item) {
    const p = item.mapToItem(null, 0, 0)
    return Qt.rect(p.x, p.y, item.width, item.height)
}

// What reads wrong in the entry, one line each: field is the text field, cells the cell items in
// reading order (empty for free text), eye the show button.
function faults(field, cells, eye) {
    const found = []
    const box = windowRect(field)
    const button = windowRect(eye)
    if (button.x + button.width / 2 < box.x + box.width / 2)
        found.push("the show button stands at the left end")
    let spans = []
    if (cells.length === 0) {
        const first = field.positionToRectangle(0)
        const last = field.positionToRectangle(field.length)
        const start = field.mapToItem(null, Math.min(first.x, last.x), 0).x
        spans = [Qt.rect(start, box.y, Math.abs(last.x - first.x), box.height)]
    } else {
        spans = cells.map(windowRect)
    }
    for (let i = 0; i + 1 < spans.length; ++i)
        if (spans[i + 1].x <= spans[i].x)
            found.push("cell " + (i + 1) + " stands left of cell " + i)
    if (spans.length > 0 && spans[0].x > box.x + box.width / 2)
        found.push("the text starts at the right end")
    for (const span of spans)
        if (span.x < button.x + button.width && button.x < span.x + span.width)
            found.push("the show button covers the text at " + span.x)
    return found
}
