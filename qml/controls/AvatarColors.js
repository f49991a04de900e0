.pragma library

// The avatar colours: seven pairs, the lighter (top of an avatar's gradient) first, the darker
// (sender names, quotes) second.
const pairs = [["#FBB372", "#DF7312"], ["#FB9191", "#DD5252"], ["#91EA76", "#40A720"],
               ["#6EFDE3", "#0CA287"], ["#99B0FF", "#4870FF"], ["#CCA4FF", "#AF70FF"],
               ["#FF9DEF", "#E556CE"]]

// The pair of a colour index, counted round the palette: index 7 is pair 0 again. A negative
// index counts back from the end (-1 is the last pair), and a value that is no number gives pair
// 0, so every index names a pair. A copy, which the caller may change.
function getAvatarColor(idx) {
    const number = Math.floor(Number(idx))
    const index = Number.isFinite(number) ? ((number % pairs.length) + pairs.length) % pairs.length
                                          : 0
    return pairs[index].slice()
}
