import QtQuick
import dwel.vorlane

// A user's details as the call page shows them on the user's tile: all of them on send(), each
// again as it changes.
UserInfo {
    id: details

    // The page's side of the web channel, and the tile the details are shown on.
    required property CallPageLocal page
    property var tileId: null

    function send(): void {
        details.page.participantNameChanged(details.tileId, details.displayName)
        details.page.participantColorsChanged(details.tileId, AvatarColors.getAvatarColor(details.color))
        details.page.participantAvatarChanged(details.tileId, details.avatar)
        details.page.participantInitialsChanged(details.tileId, Format.initials(details.displayName))
    }

    onDisplayNameChanged: {
        details.page.participantNameChanged(details.tileId, details.displayName)
        details.page.participantInitialsChanged(details.tileId, Format.initials(details.displayName))
    }
    onColorChanged: details.page.participantColorsChanged(details.tileId,
                                                          AvatarColors.getAvatarColor(details.color))
    onAvatarChanged: details.page.participantAvatarChanged(details.tileId, details.avatar)
}
