import QtQuick
import dwel.vorlane

// The rejection of a friend request after the undo toast's countdown. Setting pkHash (the main
// window's rejection dialog does) hides the request from the request lists and their count by
// the stored mark, and shows the toast; at the count's end the mark goes and "reject" is sent,
// while Cancel only takes the mark back. At most one rejection is pending: the window settles it
// before it sets the next. An orderly quit sends the pending one; a mark a crash leaves is
// cleared by the contact manager at the next start, so the request shows again.
CancellableAction {
    id: action

    // The user whose request is declined; empty while none is pending.
    property string pkHash: ""

    readonly property Connections __quitting: Connections {
        target: App

        function onQuittingChanged() {
            if (App.quitting)
                action.execute()
        }
    }

    onPkHashChanged: {
        if (action.pkHash === "")
            return
        Messenger.contacts.aboutToRejectRequest(action.pkHash, true)
        addCancellableAction(action)
    }
    onExecute: {
        const pkHash = action.pkHash
        if (pkHash === "")
            return
        Messenger.contacts.aboutToRejectRequest(pkHash, false)
        Messenger.contacts.replyToFriendRequest(pkHash, "reject")
        action.pkHash = ""
    }
    onCancel: {
        const pkHash = action.pkHash
        if (pkHash === "")
            return
        Messenger.contacts.aboutToRejectRequest(pkHash, false)
        action.pkHash = ""
    }
}
