import QtQuick
import dwel.vorlane

// A switch row showing the application setting named by setting (a bool property of
// AppSettings) and storing the switch's new state in it at every toggle.
SwitchDelegate {
    id: control

    required property string setting

    checked: AppSettings[control.setting]
    onToggled: AppSettings[control.setting] = control.checked
}
