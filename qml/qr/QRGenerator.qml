import QtQml
import dwel.vorlane

// Turns content into the SVG text of its QR code (svgString), made again on every change of
// content; the other settings are read then, so a change of them alone redraws nothing until
// createSvgString(). An empty content, or one too long for a QR code, leaves svgString as it
// was. The light modules and the border are not drawn: the surface under the picture shows
// through, whatever background says.
QtObject {
    id: root

    property string content: ""
    // Width of the light border, in modules.
    property int padding: 4
    property int width: 256
    property int height: 256
    property string color: "black"
    property string background: "white"
    // Error correction: "L", "M", "Q" or "H".
    property string ecl: "L"
    property bool join: true
    property bool predefined: false
    property bool pretty: false
    property bool swap: false
    property bool xmlDeclaration: false
    property string container: "svg"
    property string svgString: ""

    function createSvgString(): void {
        const svg = QrSvg.svg({
                                  "content": root.content,
                                  "padding": root.padding,
                                  "width": root.width,
                                  "height": root.height,
                                  "color": root.color,
                                  "background": root.background,
                                  "ecl": root.ecl,
                                  "join": root.join,
                                  "predefined": root.predefined,
                                  "pretty": root.pretty,
                                  "swap": root.swap,
                                  "xmlDeclaration": root.xmlDeclaration,
                                  "container": root.container
                              })
        if (svg !== "")
            root.svgString = svg
    }

    onContentChanged: root.createSvgString()
}
