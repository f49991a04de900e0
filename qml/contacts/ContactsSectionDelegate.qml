import QtQuick
import dwel.vorlane

// The header over a group of contacts: "Hidden Contacts" and "Contacts" while the hidden
// contacts are shown (the section is the hidden role, "true" or "false"), else the section value
// itself, the first character of the names.
Rectangle {
    id: root

    required property string section
    required property var model

    width: parent ? parent.width : implicitWidth
    implicitWidth: sectionLabel.implicitWidth
    implicitHeight: sectionLabel.implicitHeight
    color: Theme.surfaceUpperColor

    Label {
        id: sectionLabel

        objectName: "sectionLabel"
        width: parent.width
        topPadding: px(6)
        bottomPadding: px(6)
        // The wider inset at the leading edge, on either side.
        leftPadding: sectionLabel.LayoutMirroring.enabled ? px(6) : px(16)
        rightPadding: sectionLabel.LayoutMirroring.enabled ? px(16) : px(6)
        elide: Text.ElideRight
        font: Theme.boldBodyFont
        color: Theme.textSecondaryColor
        text: !root.model.showHidden ? root.section
              : root.section === "true"
                //% "Hidden Contacts"
                ? qsTrId("ContactsPage.Section.HiddenContacts")
                //% "Contacts"
                : qsTrId("ContactsPage.Section.Contacts")
    }
}
