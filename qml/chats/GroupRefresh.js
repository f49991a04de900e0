.pragma library

// When each group was last asked for a fresh copy, by uuid, for all the rows of the engine.
const asked = new Map()

// Whether a row may ask the server for group uuid now (now and interval in ms): once per
// interval and group, however many rows of it are created as the list scrolls. Asking is noted.
function due(uuid, now, interval) {
    const last = asked.get(uuid)
    if (last !== undefined && now - last < interval && now >= last)
        return false
    asked.set(uuid, now)
    return true
}

// Forgets every group (a test starts afresh).
function reset() {
    asked.clear()
}
