import QtQuick
import dwel.vorlane

// Feeds each joined participant's details and speaking state to the call page, under the
// participant's tile id.
Instantiator {
    id: feed

    required property CallPageLocal page

    delegate: QtObject {
        id: holder

        required property var model
        readonly property bool speaking: holder.model.speaking
        readonly property UserInfo info: CallParticipantDetails {
            id: participantInfo

            page: feed.page
            tileId: holder.model.id
            pkHash: holder.model.pkHash
        }

        onSpeakingChanged: feed.page.participantSpeakingChanged(participantInfo.tileId, holder.speaking)
        Component.onCompleted: participantInfo.send()
    }
}
