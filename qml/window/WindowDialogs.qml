import QtQuick
import QtQuick.Controls as QQC
import dwel.vorlane
import "../Utils.js" as Utils

// The window's dialogs, previews and transient messages: the dialog slot (one dialog at a time,
// kept until the next replaces it), the media viewer, the undo toast of a cancellable action,
// snackbars and the popups that live outside the popup stack. Document paths are read relative
// to the window's document.
QtObject {
    id: windowDialogs

    required property QQC.ApplicationWindow window
    required property Loader dialogLoader
    required property Loader mediaViewerLoader
    required property Loader cancellableActionLoader

    readonly property RejectFriendRequestAction __rejectAction: RejectFriendRequestAction {}
    readonly property Component __deleteContactAndChat: Component {
        DeleteContactAndChatPopup {}
    }
    readonly property Component __photoPreview: Component {
        PhotoPreviewPopup {}
    }
    readonly property Component __confirmationDialog: Component {
        ConfirmationDialog {}
    }
    readonly property Component __cleanChatDialog: Component {
        CleanChatDialog {}
    }
    readonly property Connections __viewer: Connections {
        function onLoaded() {
            const loader = windowDialogs.mediaViewerLoader
            windowDialogs.__loaded(loader).closed.connect(() => loader.source = "")
        }

        target: windowDialogs.mediaViewerLoader
    }
    // After a save the file manager shows the copy (also one an earlier save made, which is not
    // written again); when none can, or no copy was made, the person is told where the file
    // went, or already was, or was to go.
    readonly property Connections __files: Connections {
        function onSavedFileNotShown(path, savedBefore) {
            const title = savedBefore
                    //% "Already saved"
                    ? qsTrId("FileSaving.SavedBefore.Title")
                    //% "File saved"
                    : qsTrId("FileSaving.Saved.Title")
            const text = savedBefore
                    //% "It was saved before, and no file manager could be opened to show it. It is here:"
                    ? qsTrId("FileSaving.SavedBefore.Message")
                    //% "No file manager could be opened to show it. It is saved here:"
                    : qsTrId("FileSaving.NotShown.Message")
            // The path on a line of its own, isolated left to right as paths read.
            windowDialogs.showErrorDialog(text + "\n\u2066" + path + "\u2069", title)
        }
        function onSaveFailed(attachmentId, folder) {
            //% "File not saved"
            const title = qsTrId("FileSaving.Failed.Title")
            //% "It could not be written to this folder:"
            const text = qsTrId("FileSaving.Failed.Message")
            windowDialogs.showErrorDialog(text + "\n\u2066" + folder + "\u2069", title)
        }

        target: Messenger.files
    }

    function showErrorDialog(message: string, title = ""): void {
        windowDialogs.__showInSlot("ErrorDialog.qml", {
                                       "message": message,
                                       "title": title
                                   })
    }

    function showError404(incoming: bool): void {
        //% "This attachment is no longer available"
        const gone = qsTrId("ChatViewController.Alert.Message.AttachDownloadUnreachable.Title")
        if (incoming)
            //% "Ask the user to send it again"
            windowDialogs.showErrorDialog(qsTrId("ChatViewController.Alert.Message.AttachDownloadUnreachable.Message"),
                                          gone)
        else
            windowDialogs.showErrorDialog(gone)
    }

    function showConfirmationDialog(title: string, confirmText: string, cancelText: string, danger = false, confirmCallback = undefined): void {
        windowDialogs.__inlineDialog(windowDialogs.__confirmationDialog).initializeAndOpen(
                    title, confirmText, cancelText, danger, confirmCallback)
    }

    function showConfirmationDialogMessage(title: string, message: string, confirmText: string, cancelText: string, danger = false, confirmCallback = undefined): void {
        windowDialogs.__inlineDialog(windowDialogs.__confirmationDialog).initializeAndOpenMessage(
                    title, message, confirmText, cancelText, danger, confirmCallback)
    }

    function showCleanChatDialog(pkHash: string, groupUuid: string, showCheckbox = true): void {
        console.info("showCleanChatDialog:", pkHash, groupUuid)
        const dialog = windowDialogs.__inlineDialog(windowDialogs.__cleanChatDialog)
        dialog.pkHash = pkHash
        dialog.groupUuid = groupUuid
        dialog.showCheckbox = showCheckbox
        dialog.open()
    }

    function showShowPopup(showObject: var): void {
        windowDialogs.__showInSlot("ShowEntryPopup.qml", {"showObject": showObject})
    }

    function showPinPopup(pinObject: var, callback: var): void {
        pushPopup("PinEntryPopup.qml", {
                      "pinObject": pinObject,
                      "callback": callback
                  })
    }

    function showHidePopup(hiddenObject: var): void {
        pushPopup("HideEntryPopup.qml", {"hiddenObject": hiddenObject})
    }

    function showDeleteContactAndChatPopup(pkHash: string, removeContact: bool): void {
        const popup = windowDialogs.__deleteContactAndChat.createObject(windowDialogs.window, {
                                                                            "pkHash": pkHash,
                                                                            "removeContact": removeContact
                                                                        }) as DeleteContactAndChatPopup
        popup.closed.connect(popup.destroy)
        popup.open()
    }

    function showFriendRejectDialog(pkHash: string, displayName: string): void {
        // The dialog takes the focus from a pending rejection's toast, which sends that one now,
        // whatever the answer: the one rejection action then holds one request at a time.
        windowDialogs.settleCancellableAction()
        //% "Decline request from %@?"
        windowDialogs.showConfirmationDialog(Utils.fill(qsTrId("FriendRequest.AlertRejected.Title"), displayName),
                                             //% "Yes"
                                             qsTrId("button.yes"),
                                             //% "No"
                                             qsTrId("button.no"), true,
                                             () => windowDialogs.__rejectAction.pkHash = pkHash)
    }

    function showDeleteGroupDialog(groupUuid: string): void {
        windowDialogs.showConfirmationDialogMessage(
                    //% "Are you sure you want to delete the group?"
                    qsTrId("GroupChatSettingsViewController.Alert.Title.DeleteGroup"),
                    //% "The chat will be deleted from all users. All messages and data will be irretrievably lost"
                    qsTrId("GroupChatSettingsViewController.Alert.Description.DeleteGroup"),
                    //% "Delete"
                    qsTrId("button.delete"),
                    //% "Cancel"
                    qsTrId("button.cancel"), true, () => Messenger.groups.removeGroup(groupUuid))
    }

    function showFriendRequestPopup(hash: string): void {
        if (Messenger.compareBase64(hash, Messenger.support.supportPkHash)) {
            console.warn("Replacing friend request with open support chat operation")
            openChat(Messenger.support.supportGroup.peerId, PeerData.PeerTypeGroup, false)
            return
        }
        pushPopup("./FriendRequestPopup.qml", {"pkHash": hash})
    }

    // Shows the undo toast of action; a pending action of an earlier toast is executed first.
    function addCancellableAction(action: var): void {
        const loader = windowDialogs.cancellableActionLoader
        const shown = windowDialogs.__loaded(loader)
        if (shown && shown.action !== action)
            windowDialogs.settleCancellableAction()
        if (!loader.item)
            loader.source = Qt.resolvedUrl("./common/CancellableActionToast.qml", windowDialogs.window)
        const toast = windowDialogs.__loaded(loader)
        if (toast.action !== action) {
            toast.action = action
            toast.close.connect(() => loader.source = "")
        }
        // From now on a focus moving elsewhere executes the action.
        toast.forceActiveFocus()
    }

    // Executes the action of the undo toast now, if one is pending.
    function settleCancellableAction(): void {
        if (windowDialogs.cancellableActionLoader.item)
            windowDialogs.__loaded(windowDialogs.cancellableActionLoader).settle()
    }

    function showSnackbar(message: string, callback = undefined, showIcon = true, parent = windowDialogs.window.contentItem): void {
        const component = Qt.createComponent(Qt.resolvedUrl("controls/Snackbar.qml", windowDialogs.window))
        if (component.status !== Component.Ready)
            return
        const snackbar = component.createObject(windowDialogs.window.contentItem, {
                                                    "text": message,
                                                    "callback": callback,
                                                    "showIcon": showIcon,
                                                    "objectName": "snackbar",
                                                    "z": (parent.z ?? 0) + 1
                                                })
        if (snackbar)
            snackbar.closed.connect(snackbar.destroy)
    }

    function photoPreviewPopupShow(url: string, rounded = false): void {
        const popup = windowDialogs.__photoPreview.createObject(windowDialogs.window, {
                                                                    "imageSource": url,
                                                                    "rounded": rounded
                                                                })
        popup.closed.connect(popup.destroy)
        popup.open()
    }

    function openMedia(message: var, peer: var): void {
        const loader = windowDialogs.mediaViewerLoader
        loader.source = Qt.resolvedUrl("controls/MediaViewer.qml", windowDialogs.window)
        const viewer = windowDialogs.__loaded(loader)
        viewer.selectedMessage = message
        viewer.peer = peer
        viewer.open()
    }

    // What a loader holds, with the members of its document.
    function __loaded(loader: Loader): var {
        return loader.item
    }

    // A document of its own in the slot, opened.
    function __showInSlot(document: string, properties: var): void {
        const loader = windowDialogs.dialogLoader
        loader.sourceComponent = undefined
        loader.setSource(Qt.resolvedUrl(document, windowDialogs.window), properties)
        windowDialogs.__loaded(loader).open()
    }

    // A dialog of this document in the slot; the one already there is kept.
    function __inlineDialog(component: Component): var {
        const loader = windowDialogs.dialogLoader
        if (loader.sourceComponent !== component) {
            loader.source = ""
            loader.sourceComponent = component
        }
        return windowDialogs.__loaded(loader)
    }
}
