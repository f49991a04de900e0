import QtQuick
import vorlane.test
import "Probe.js" as Probe

// A gallery's screen test: after shoot(), eachShot() lays the screen out again in each picture's
// language and theme and hands the picture to a check, whose probe() compares a pixel of it
// with a colour at a point of an item as the item lies now.
ScreenTest {
    id: screen

    // True once what moves after a change of language or theme has come to rest (a switch's
    // knob travels to its mirrored place); each picture and each check waits for it.
    property var settled: null
    // Called before each picture and each check: puts back what a change of language moves
    // (a list's scroll position).
    property var arrange: null

    function prepare(language: string, theme: string): void {
        if (screen.arrange)
            screen.arrange()
        awaitRest()
    }

    function awaitRest(): void {
        if (screen.settled)
            tryVerify(screen.settled, 10000, "what moves came to rest")
    }

    function eachShot(shots: var, check: var): void {
        for (const language of languages) {
            Rig.setLanguage(language)
            waitForRendering(screen.Window.window.contentItem)
            if (screen.arrange)
                screen.arrange()
            awaitRest()
            for (const theme of themes) {
                applyTheme(theme)
                check(shots[language + "-" + theme])
            }
        }
        Rig.setLanguage("en")
        applyTheme("dark")
    }

    // dx counts from the item's leading edge, or from its left one where the item is a picture
    // that does not mirror (an icon). tolerance: per channel, 0..255.
    function probe(shot: string, item: var, dx: real, dy: real, expected: color, tolerance: int,
                   picture: bool): void {
        const mirrored = Rig.language === "ar" && !picture
        const point = item.mapToItem(null, mirrored ? item.width - dx : dx, dy)
        const x = Math.floor(point.x)
        const y = Math.floor(point.y)
        const seen = pixelAt(shot, x, y)
        verify(Probe.near(seen, expected, tolerance), item.objectName + " at " + x + "," + y + " in "
               + shot + ": " + Probe.hex(seen) + " is not " + Probe.hex(expected))
    }

    function blend(top: color, alpha: real, bottom: color): color {
        return Probe.over(top, alpha, bottom)
    }
}
