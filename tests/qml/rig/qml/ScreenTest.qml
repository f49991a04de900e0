import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// A test case that looks at a screen: shoot() shows the window it lives in, in every language
// and theme it is given, saves each picture as <screens>/<name of the test case>/<shot>-<language>-
// <theme>.png and runs LayoutCheck on it; a failed check fails the test with the faults and the
// picture's path. Before each picture it calls prepare(language, theme), which a test overrides
// to set up what depends on them. Pixel probes (pixelAt) are for colours a screen must have;
// there are no reference pictures.
TestCase {
    id: screen

    property var languages: ["en", "ar"]
    property var themes: ["dark", "light"]
    // The pictures saved by the latest shoot(), by "<language>-<theme>".
    property var shots: ({})
    // How long, in ms, a layout fault may take to go away before it fails the shot.
    property int settleTime: 3000

    function prepare(language: string, theme: string): void {
    }

    // The theme the documents draw with: the setting the main window reads, and the theme
    // object's switch where the module has one.
    function applyTheme(theme: string): void {
        AppSettings.appearanceDarkMode = theme === "dark"
        if (typeof Theme !== "undefined" && typeof Theme.changeTheme === "function")
            Theme.changeTheme(theme)
    }

    // expectations: as LayoutCheck.check() takes them; a function (language, theme) giving
    // them, or an object for all.
    function shoot(name: string, expectations: var): var {
        const window = screen.Window.window
        verify(window !== null, "the test case is not in a window")
        const taken = {}
        for (const language of languages) {
            for (const theme of themes) {
                Rig.setLanguage(language)
                applyTheme(theme)
                prepare(language, theme)
                // A busy machine can shoot a frame in which rows are still being laid out: a
                // fault must last a while to count, and the picture kept is the checked one.
                const deadline = Date.now() + settleTime
                let path = ""
                let faults = []
                do {
                    if (faults.length > 0)
                        wait(50)
                    path = Rig.saveScreenshot(window, screen.name, name + "-" + language + "-" + theme)
                    verify(path !== "", "the window was not saved: " + name)
                    // Expectations may read the laid-out geometry: asked after each picture.
                    const wanted = typeof expectations === "function" ? expectations(language, theme)
                                                                        : (expectations ?? {})
                    faults = LayoutCheck.check(window, wanted)
                } while (faults.length > 0 && Date.now() < deadline)
                verify(faults.length === 0, path + ":\n" + faults.join("\n"))
                taken[language + "-" + theme] = path
            }
        }
        Rig.setLanguage("en")
        applyTheme("dark")
        shots = taken
        return taken
    }

    function pixelAt(path: string, x: int, y: int): color {
        return Rig.pixelAt(path, x, y)
    }

    when: windowShown
}
