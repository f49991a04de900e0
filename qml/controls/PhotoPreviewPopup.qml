import QtQuick
import dwel.vorlane

// Stub of the preview of one picture.
StubPopup {
    property string imageSource: ""
    property bool rounded: false

    objectName: "photoPreviewPopup"
    name: "PhotoPreviewPopup"
}
