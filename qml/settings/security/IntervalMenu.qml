import QtQuick
import dwel.vorlane

// The inactivity intervals of an int setting of AppSettings (named by setting): 1, 5 and 10
// minutes and never (-1). The row of the stored value is checked, none for any other value; a
// click stores the row's value.
SettingsMenu {
    id: root

    required property string setting
    // The rows' texts, in the order of values.
    property var texts: []
    readonly property var values: [1, 5, 10, -1]

    Repeater {
        model: root.values.length

        CheckDelegate {
            required property int index

            objectName: "interval" + root.values[index]
            width: root.width
            isFirst: index === 0
            isLast: index === root.values.length - 1
            text: root.texts[index] ?? ""
            checked: AppSettings[root.setting] === root.values[index]
            onClicked: AppSettings[root.setting] = root.values[index]
        }
    }
}
