import QtQuick
import dwel.vorlane

// The base of every message item that carries an attachment: it holds the attachment's info
// object (a derived item creates one of its kind and sets it), whether the file is ready, the
// bubble's forward and save permissions, the transfer's answer to a click, the file drag and
// the "no longer available" dialog of a file gone from the server.
Message {
    id: root

    property AttachmentInfo attachmentInfo: null
    readonly property bool attachmentReady: root.attachmentInfo !== null
                                            && root.attachmentInfo.state === AttachmentInfo.Loaded
    // A click while the file is compressed stops the compression and removes the message.
    property bool cancelsCompression: false
    // The error category whose code 404 shows the dialog; empty for any.
    property string error404Category: ""

    // Answers a left click for a file that is not ready: pauses a download, removes a message
    // whose upload has not reached the server, resumes a paused transfer or restarts one that
    // is not running. A file still being prepared for sending is left alone, so a partial file
    // is never restarted. False when the file is ready and the item's own action may run.
    function transferClick(): bool {
        const info = root.attachmentInfo
        if (!info)
            return true
        switch (info.state) {
        case AttachmentInfo.Compression:
            if (root.cancelsCompression) {
                Messenger.files.cancelProcessing(info.attachmentId)
                Messenger.messages.removeMessages([root.messageId], false)
            }
            return true
        case AttachmentInfo.Copying:
        case AttachmentInfo.Encrypting:
            return true
        case AttachmentInfo.Loading:
            if (info.uuid !== "")
                info.updateState(AttachmentInfo.ForcePaused)
            else
                Messenger.messages.removeMessages([root.messageId], false)
            return true
        case AttachmentInfo.ForcePaused:
            info.updateState(AttachmentInfo.Loading)
            return true
        }
        if (!info.fileExists) {
            info.reloadAttachment()
            return true
        }
        return false
    }

    // Drags the decrypted file out of the window; only a file on disk can be given.
    function startFileDrag(): void {
        if (root.attachmentReady)
            App.dnd.startDrag(root.attachmentInfo.attachmentId, root.attachmentInfo.fileName)
    }

    canForward: root.attachmentInfo !== null && root.attachmentInfo.state !== AttachmentInfo.Error
    canSave: root.attachmentReady

    Connections {
        target: root.attachmentInfo

        function onErrorChanged(): void {
            if (root.attachmentInfo.errorCode === 404
                    && (root.error404Category === ""
                        || root.attachmentInfo.errorCategory === root.error404Category))
                showError404(root.incoming)
        }
    }
}
