import QtQuick
import dwel.vorlane
import "ControlRules.js" as Rules

// A titled field of an edit popup that can be required: validate() puts it in its error state
// while it holds nothing but spaces, and empties it then.
ValidationTextField {
    id: root

    property bool requiredField: false

    function validate(): void {
        if (root.requiredField && Rules.isBlank(root.textField.text)) {
            root.errorType = "EmptyString"
            root.textField.text = ""
            return
        }
        root.errorType = ""
    }

    //% "Required field"
    errorText: root.errorType === "EmptyString" ? qsTrId("EditPopup.Warning.EmptyFiled") : ""
}
