import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import dwel.vorlane

// The whole-window editor in which the user picks the round avatar out of a picture: the
// picture fitted into the free area under a fixed circle, dragged under it and zoomed by the
// slider or the wheel (1 to 4 times), never so far that the circle's square shows anything but
// the picture. Ok reports the square in the picture's own pixels and closes; Cancel and Escape
// close without a report. Ok waits for a picture that loaded. The arrow keys move the picture,
// plus and minus zoom it.
Popup {
    id: root

    property string imageSource: ""

    signal cropped(string source, var point, var size)

    function accept(): void {
        if (!okButton.enabled)
            return
        const scale = image.width / image.sourceWidth
        const xOffset = (cropArea.x - image.x) / scale
        const yOffset = (cropArea.y - image.y) / scale
        root.cropped(Format.urlToPathLocal(root.imageSource), Qt.point(xOffset, yOffset),
                     Qt.size(cropArea.height / scale, cropArea.width / scale))
        root.close()
    }

    width: appWindow.width
    height: appWindow.height
    leftPadding: px(30)
    rightPadding: px(30)
    topPadding: px(40)
    bottomPadding: px(40)

    background: Rectangle {
        color: "#000000"
        opacity: 0.7
    }

    ColumnLayout {
        id: layout

        anchors.fill: parent
        spacing: px(40)
        focus: true
        Keys.onLeftPressed: image.moveBy(-px(10), 0)
        Keys.onRightPressed: image.moveBy(px(10), 0)
        Keys.onUpPressed: image.moveBy(0, -px(10))
        Keys.onDownPressed: image.moveBy(0, px(10))
        Keys.onPressed: function (event) {
            if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal)
                scaleSlider.value += 0.1
            else if (event.key === Qt.Key_Minus)
                scaleSlider.value -= 0.1
            else
                return
            event.accepted = true
        }
        Keys.onReturnPressed: root.accept()
        Keys.onEnterPressed: root.accept()

        Item {
            id: imageSurface

            objectName: "imageSurface"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            onWidthChanged: {
                if (!image.zoomed)
                    image.adjustSize()
            }
            onHeightChanged: {
                if (!image.zoomed)
                    image.adjustSize()
            }

            Item {
                id: imageContainer

                objectName: "imageContainer"
                anchors.centerIn: parent
                width: imageSurface.width
                height: imageSurface.height

                Image {
                    id: image

                    property int sourceWidth: 0
                    property int defaultWidth: 0
                    property int defaultHeigh: 0
                    property point pressedPosition: Qt.point(0, 0)
                    property bool zoomed: false

                    // Fits the picture into the free area; a free area or a picture without
                    // size is left alone.
                    function adjustSize(): void {
                        if (imageSurface.width <= 0 || imageSurface.height <= 0 || image.width <= 0
                                || image.height <= 0)
                            return
                        const s = Math.min(imageSurface.width / image.width,
                                           imageSurface.height / image.height)
                        image.defaultWidth = Math.trunc(image.width * s)
                        image.defaultHeigh = Math.trunc(image.height * s)
                        image.width = image.defaultWidth
                        image.height = image.defaultHeigh
                        imageContainer.width = image.width
                        imageContainer.height = image.height
                    }

                    function zoom(scaleFactor: real): void {
                        image.zoomed = true
                        const f = scaleFactor
                        const o = Qt.point(cropArea.x + cropArea.width / 2, cropArea.y + cropArea.width / 2)
                        const d = Qt.point(o.x - image.x, o.y - image.y)
                        const dd = Qt.point(d.x * f, d.y * f)
                        if (f > 1) {
                            image.width *= f
                            image.height *= f
                            image.x = o.x - dd.x
                            image.y = o.y - dd.y
                            return
                        }
                        const t = Qt.point(o.x - dd.x, o.y - dd.y)
                        const newWidth = image.width * f
                        const newHeight = image.height * f
                        let dX = t.x - image.x
                        let dY = t.y - image.y
                        if (t.x + newWidth < cropArea.x + cropArea.width)
                            dX += (cropArea.x + cropArea.width) - (t.x + newWidth)
                        if (t.y + newHeight < cropArea.y + cropArea.height)
                            dY += (cropArea.y + cropArea.height) - (t.y + newHeight)
                        if (image.checkLeftBound(dX))
                            image.x += dX
                        else
                            image.x = cropArea.x
                        if (image.checkUpperBound(dY))
                            image.y += dY
                        else
                            image.y = cropArea.y
                        image.width *= f
                        image.height *= f
                    }

                    function checkUpperBound(dY: real): bool {
                        return image.y + dY <= cropArea.y
                    }
                    function checkLowerBound(dY: real): bool {
                        return image.y + image.height + dY >= cropArea.y + cropArea.height
                    }
                    function checkLeftBound(dX: real): bool {
                        return image.x + dX <= cropArea.x
                    }
                    function checkRightBound(dX: real): bool {
                        return image.x + image.width + dX >= cropArea.x + cropArea.width
                    }

                    // Moves the picture, stopping with its edge on the crop square's edge.
                    function moveBy(dX: real, dY: real): void {
                        if (dX >= 0)
                            image.x = image.checkLeftBound(dX) ? image.x + dX : cropArea.x
                        else
                            image.x = image.checkRightBound(dX) ? image.x + dX
                                                                : cropArea.x + cropArea.width - image.width
                        if (dY >= 0)
                            image.y = image.checkUpperBound(dY) ? image.y + dY : cropArea.y
                        else
                            image.y = image.checkLowerBound(dY) ? image.y + dY
                                                                : cropArea.y + cropArea.height - image.height
                    }

                    objectName: "cropImage"
                    source: root.imageSource
                    onStatusChanged: {
                        if (image.status !== Image.Ready)
                            return
                        image.sourceWidth = Math.trunc(image.width)
                        // A picture that comes after the free area took its size is fitted too.
                        if (!image.zoomed)
                            image.adjustSize()
                    }

                    MouseArea {
                        id: mouseArea

                        anchors.fill: parent
                    }
                }

                Connections {
                    target: mouseArea

                    function onPressed(mouse) {
                        image.pressedPosition = Qt.point(mouse.x, mouse.y)
                    }
                    function onPositionChanged(mouse) {
                        image.moveBy(mouse.x - image.pressedPosition.x,
                                     mouse.y - image.pressedPosition.y)
                    }
                    function onWheel(wheel) {
                        scaleSlider.value += wheel.angleDelta.y > 0 ? 0.1 : -0.1
                    }
                }

                Item {
                    id: cropArea

                    objectName: "cropArea"
                    width: Math.min(imageContainer.width, imageContainer.height)
                    height: cropArea.width
                    // Exactly centred, not aligned to whole pixels as centring anchors are: Ok
                    // reports the square from this position.
                    x: (imageContainer.width - cropArea.width) / 2
                    y: (imageContainer.height - cropArea.height) / 2
                    visible: false
                }

                Shape {
                    id: mask

                    x: image.x
                    y: image.y
                    width: image.width
                    height: image.height
                    enabled: false

                    ShapePath {
                        strokeWidth: 0
                        strokeColor: "#00000000"
                        fillColor: "#80000000"

                        PathLine {
                            x: 0
                            y: 0
                        }
                        PathLine {
                            x: image.width
                            y: 0
                        }
                        PathLine {
                            x: image.width
                            y: image.height
                        }
                        PathLine {
                            x: 0
                            y: image.height
                        }
                        PathAngleArc {
                            centerX: imageContainer.width / 2 - image.x
                            centerY: imageContainer.height / 2 - image.y
                            radiusX: Math.min(imageContainer.width / 2, imageContainer.height / 2)
                            radiusY: Math.min(imageContainer.width / 2, imageContainer.height / 2)
                            startAngle: 0
                            sweepAngle: 360
                        }
                    }
                }
            }
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: px(12)

            Button {
                objectName: "cancelButton"
                width: px(94)
                height: px(48)
                highlighted: false
                //% "Cancel"
                text: qsTrId("CropEditor.CancelButton")
                onClicked: root.close()
            }

            Rectangle {
                width: px(348)
                height: px(48)
                radius: px(12)
                color: Theme.surfaceLowerColor

                RowLayout {
                    anchors.fill: parent
                    spacing: px(12)

                    Rectangle {
                        Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
                        Layout.leftMargin: px(16)
                        Layout.preferredWidth: px(16)
                        Layout.preferredHeight: px(1.5)
                        radius: px(0.75)
                        color: Theme.textSecondaryColor
                    }

                    Slider {
                        id: scaleSlider

                        property real prevValue: 1

                        objectName: "scaleSlider"
                        Layout.fillWidth: true
                        from: 1
                        to: 4
                        value: 1
                        // The slider's first value, 1, is no zoom step.
                        onValueChanged: {
                            const f = scaleSlider.value / scaleSlider.prevValue
                            scaleSlider.prevValue = scaleSlider.value
                            if (f !== 1)
                                image.zoom(f)
                        }
                    }

                    ColorizedImage {
                        Layout.alignment: Qt.AlignRight
                        Layout.rightMargin: px(12)
                        source: Theme.image("Icon/24/line/add")
                        color: Theme.textSecondaryColor
                    }
                }
            }

            Button {
                id: okButton

                objectName: "okButton"
                width: px(94)
                height: px(48)
                highlighted: true
                // A picture that did not load has no pixels to report.
                enabled: image.status === Image.Ready && image.sourceWidth > 0
                //% "Ok"
                text: qsTrId("CropEditor.OkButton")
                onClicked: root.accept()
            }
        }
    }
}
