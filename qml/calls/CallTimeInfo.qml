import QtQuick
import dwel.vorlane

// The call's running time since it connected, hours:minutes:seconds.
Label {
    id: root

    property var callWindow: null

    objectName: "callTimeLabel"
    font: Theme.regularBodyMonoFont
    color: Theme.textSecondaryColor
    horizontalAlignment: Text.AlignHCenter
    text: {
        void root.callWindow.activeTick
        return Format.getBeautifullDurationFromSeconds(
                    Math.max(0, Math.floor((Date.now() - root.callWindow.startedAt.getTime()) / 1000)))
    }
}
