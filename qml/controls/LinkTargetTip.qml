import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// Where a link leads, shown beside the pointer while it rests on the link: the address as plain
// text on a shadowed box, wrapped anywhere when it is long. Its owner places it and sets text.
T.ToolTip {
    id: control

    objectName: "linkTargetTip"
    delay: 400
    padding: px(8)
    leftPadding: px(12)
    rightPadding: px(12)
    closePolicy: T.Popup.NoAutoClose
    implicitWidth: Math.min(implicitContentWidth + leftPadding + rightPadding, px(360))
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Label {
        objectName: "linkTargetText"
        font: Theme.regularFootnoteFont
        color: Theme.textPrimaryColor
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        text: control.text
    }

    background: ShadowRectangle {
        radius: px(8)
        color: Theme.surfaceLowerColor
    }
}
