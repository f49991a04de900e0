import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The QR code's SVG text follows the content; an equal, empty or too long content leaves it.
TestHost {
    id: host

    QRGenerator {
        id: qr
    }

    SignalSpy {
        id: changes

        target: qr
        signalName: "svgStringChanged"
    }

    TestCase {
        when: windowShown

        function test_svgFollowsContent() {
            compare(qr.svgString, "")
            qr.content = "https://vorlane.invalid/c/abc"
            compare(changes.count, 1)
            const first = qr.svgString
            verify(first.startsWith("<svg"), first)
            qr.content = "https://vorlane.invalid/c/abc"
            compare(changes.count, 1)
            qr.content = ""
            compare(qr.svgString, first)
            ignoreWarning(/svg content too long for a QR code: 3000 bytes/)
            qr.content = "x".repeat(3000)
            compare(qr.svgString, first)
            compare(changes.count, 1)
            qr.content = "https://vorlane.invalid/c/другой"
            compare(changes.count, 2)
            verify(qr.svgString !== first)
            // Settings alone redraw only on request.
            qr.width = 512
            compare(changes.count, 2)
            qr.createSvgString()
            compare(changes.count, 3)
            verify(qr.svgString.indexOf("width=\"512\"") > 0, qr.svgString.slice(0, 120))
        }
    }
}
