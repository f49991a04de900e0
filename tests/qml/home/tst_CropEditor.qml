import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The crop editor: a 4000x3000 picture fitted into a 900x430 area under the crop square, the
// square Ok reports in the picture's pixels, and Ok held back for a picture that did not load.
TestHost {
    id: host

    width: 1000
    height: 700

    Component {
        id: editorComponent

        // 900x430 for the picture: the popup's padding (30 at the sides, 40 above and below),
        // the button row of 48 and the spacing of 40 above it.
        CropEditor {
            width: 960
            height: 598
        }
    }

    SignalSpy {
        id: croppedSpy

        signalName: "cropped"
    }

    TestCase {
        id: test

        when: windowShown

        function cleanup(): void {
            croppedSpy.clear()
        }

        function openEditor(source: string): var {
            const editor = createTemporaryObject(editorComponent, host, {"imageSource": source})
            croppedSpy.target = editor
            editor.open()
            tryCompare(editor, "opened", true)
            return editor
        }

        function test_workedExample() {
            const editor = openEditor(Qt.resolvedUrl("fixtures/picture-4000x3000.png"))
            const image = findChild(editor, "cropImage")
            tryCompare(image, "status", Image.Ready)
            const surface = findChild(editor, "imageSurface")
            compare(surface.width, 900)
            compare(surface.height, 430)
            tryCompare(image, "width", 573)
            compare(image.height, 430)
            const square = findChild(editor, "cropArea")
            compare(findChild(editor, "imageContainer").width, 573)
            compare(square.x, 71.5)
            compare(square.y, 0)
            compare(square.width, 430)

            const ok = findChild(editor, "okButton")
            verify(ok.enabled)
            mouseClick(ok)
            compare(croppedSpy.count, 1)
            const [source, point, size] = croppedSpy.signalArguments[0]
            verify(source.endsWith("/fixtures/picture-4000x3000.png"), source)
            verify(!source.startsWith("file:"), source)
            fuzzyCompare(point.x, 499.1274, 0.0001)
            compare(point.y, 0)
            fuzzyCompare(size.width, 3001.7452, 0.0001)
            fuzzyCompare(size.height, 3001.7452, 0.0001)
            tryCompare(editor, "visible", false)
        }

        // Zoomed in and dragged, the square stays on the picture.
        function test_zoomKeepsSquareOnPicture() {
            const editor = openEditor(Qt.resolvedUrl("fixtures/picture-4000x3000.png"))
            const image = findChild(editor, "cropImage")
            tryCompare(image, "status", Image.Ready)
            tryCompare(image, "width", 573)
            findChild(editor, "scaleSlider").value = 2
            for (let i = 0; i < 80; ++i)
                keyClick(Qt.Key_Right)
            const square = findChild(editor, "cropArea")
            compare(image.x, square.x)
            mouseClick(findChild(editor, "okButton"))
            const [source, point, size] = croppedSpy.signalArguments[0]
            compare(point.x, 0)
            fuzzyCompare(size.width, 3001.7452 / 2, 0.01)
            verify(point.y >= 0 && point.y + size.height <= 3000.01, JSON.stringify([point, size]))
        }

        function test_okWaitsForAPicture() {
            ignoreWarning(/Cannot open/)
            const editor = openEditor(Qt.resolvedUrl("fixtures/missing.png"))
            const image = findChild(editor, "cropImage")
            tryCompare(image, "status", Image.Error)
            const ok = findChild(editor, "okButton")
            verify(!ok.enabled)
            keyClick(Qt.Key_Return)
            mouseClick(ok)
            compare(croppedSpy.count, 0)
            verify(editor.visible)
        }
    }
}
