import QtQuick
import QtQuick.Layouts
import QtQml.Models
import Qt.labs.qmlmodels
import dwel.vorlane

// Tells that the picked files break a limit and offers the one button that settles it: more
// than 50 files (continue with the first 50), some files over the size limit (listed; skip
// them) or all of them (give up). Each signal is emitted at most once, by the button, and the
// popup closes right after; Escape closes it with none.
Popup {
    id: root

    readonly property int maxQuantity: 50
    property var previewModel: null
    property int errorType: 0
    // The size limit in the units of the model's byte check: in GB of 1024 MB with one decimal
    // from 1 GB on, in whole MB below (which in GB would read "0").
    readonly property real limitMegabytes: root.previewModel ? root.previewModel.fileSizeLimitInMBytes : 0
    readonly property string limitText: {
        if (root.limitMegabytes < 1024)
            //% "Maximum allowed attachment size: %@ MB"
            return Utils.fill(qsTrId("AttachmentsWarning.TooBigAttachment.DescriptionMegabytes"),
                              Math.round(root.limitMegabytes))
        const gigabytes = Math.round(root.limitMegabytes / 1024 * 10) / 10
        //% "Maximum allowed attachment size: %@ GB"
        return Utils.fill(qsTrId("AttachmentsWarning.TooBigAttachment.Description"),
                          gigabytes % 1 === 0 ? gigabytes.toFixed(0) : gigabytes.toFixed(1))
    }
    readonly property bool tooMany: root.errorType === AttachmentPreviewModel.InvalidQuantity

    signal fitAttachmentsQuantity
    signal skipInvalid
    signal terminate

    function __settle(): void {
        switch (root.errorType) {
        case AttachmentPreviewModel.InvalidSize:
            root.skipInvalid()
            break
        case AttachmentPreviewModel.InvalidSizeAll:
            root.terminate()
            break
        default:
            root.fitAttachmentsQuantity()
            break
        }
        root.close()
    }

    component DocumentDelegate: Item {
        id: documentDelegate

        property string fileName: ""
        property string fileSize: ""
        property alias preview: preview.data

        // As wide as the list (the warning box), so that a mirrored row stays inside it.
        width: listView.width
        height: listView.visible ? px(72) : 0

        RowLayout {
            anchors.fill: parent
            spacing: px(16)

            Row {
                id: preview

                Layout.alignment: Qt.AlignVCenter
            }
            Column {
                Layout.alignment: Qt.AlignVCenter | Qt.AlignLeft
                spacing: px(8)

                Label {
                    objectName: "invalidName"
                    // Set, so that it mirrors: names start where the layout starts.
                    horizontalAlignment: Text.AlignLeft
                    // The cell, the column and the filler with two gaps fill the row exactly.
                    width: documentDelegate.width - preview.width - px(32)
                    font: Theme.boldTitle3Font
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: documentDelegate.fileName
                }
                Label {
                    objectName: "invalidSize"
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.regularBodyFont
                    color: Theme.textSecondaryColor
                    text: documentDelegate.fileSize
                }
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }

    DelegateModel {
        id: delegateModel

        function filter(): void {
            for (let i = 0; i < delegateModel.items.count; ++i) {
                const item = delegateModel.items.get(i)
                if (!item.model.valid && !item.inInvalid)
                    item.inInvalid = true
            }
        }

        model: root.previewModel
        filterOnGroup: "invalid"
        groups: DelegateModelGroup {
            name: "invalid"
            includeByDefault: false
        }
        items.onChanged: delegateModel.filter()
        delegate: DelegateChooser {
            role: "type"

            DelegateChoice {
                roleValue: AttachmentPreview.Image

                DocumentDelegate {
                    id: imageRow

                    required property string name
                    required property var size
                    required property string path

                    fileName: name
                    fileSize: Format.translated.fileSize(size, 2)
                    preview: AttachmentThumbnail {
                        imageSource: imageRow.path
                    }
                }
            }
            DelegateChoice {
                roleValue: AttachmentPreview.Video

                DocumentDelegate {
                    id: videoRow

                    required property string name
                    required property var size
                    required property string path

                    fileName: name
                    fileSize: Format.translated.fileSize(size, 2)
                    preview: AttachmentThumbnail {
                        imageSource: "image://videoPreview/" + Format.urlToPathLocal(videoRow.path)
                    }
                }
            }
            DelegateChoice {
                roleValue: AttachmentPreview.Document

                DocumentDelegate {
                    required property string name
                    required property var size

                    fileName: name
                    fileSize: Format.translated.fileSize(size, 2)
                    preview: Rectangle {
                        objectName: "fileDisc"
                        width: px(48)
                        height: px(48)
                        radius: px(24)
                        color: Theme.surfaceAccentColor

                        ColorizedImage {
                            anchors.centerIn: parent
                            width: px(40)
                            height: px(40)
                            source: Theme.image("icon/40/fill/file")
                        }
                    }
                }
            }
        }
    }

    Column {
        spacing: px(24)

        Column {
            spacing: px(12)

            Label {
                objectName: "header"
                anchors.horizontalCenter: parent.horizontalCenter
                font: Theme.boldTitle3Font
                text: root.tooMany ? //% "Attachment limit exceeded"
                                     qsTrId("AttachmentsWarning.TooManyAttachments.Title")
                                   : //% "Attachment size limit exceeded"
                                     qsTrId("AttachmentsWarning.TooBigAttachment.Title")
            }
            Rectangle {
                width: warningRow.width
                height: warningRow.height
                radius: px(10)
                color: Theme.surfaceLowerColor

                Row {
                    id: warningRow

                    topPadding: px(12)
                    bottomPadding: px(12)
                    leftPadding: px(16)
                    rightPadding: px(16)
                    spacing: px(8)

                    ColorizedImage {
                        width: px(24)
                        height: px(24)
                        source: Theme.image("Icon/24/fill/warning_small")
                        color: Theme.textErrorColor
                    }
                    Label {
                        objectName: "warningText"
                        anchors.verticalCenter: parent.verticalCenter
                        font: Theme.boldFoornoteFont
                        color: Theme.textErrorColor
                        text: root.tooMany
                              ? Utils.fill(//% "Maximum number of attachments: %@"
                                           qsTrId("AttachmentsWarning.TooManyAttachments.Description"),
                                           root.maxQuantity)
                              : root.limitText
                    }
                }
            }
            Label {
                objectName: "hint"
                width: warningRow.width
                font: Theme.regularBodyFont
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                text: root.tooMany
                      ? //% "Only the first %n attachment(s) will be uploaded. Please upload the remaining attachments separately"
                        qsTrId("AttachmentsWarning.TooManyAttachments.Hint", root.maxQuantity)
                      : root.errorType === AttachmentPreviewModel.InvalidSizeAll
                        ? //% "Select smaller attachments and retry sending"
                          qsTrId("AttachmentsWarning.TooBigAttachment.ResendHint")
                        : //% "Click «Skip» to continue sending without this attachment"
                          qsTrId("AttachmentsWarning.TooBigAttachment.Hint")
            }
            ListView {
                id: listView

                objectName: "invalidList"
                visible: root.errorType === AttachmentPreviewModel.InvalidSize
                width: warningRow.width
                height: visible ? Math.min(contentHeight, px(686)) : 0
                spacing: px(16)
                clip: true
                interactive: contentHeight > height
                model: delegateModel
            }
        }
        Button {
            objectName: "settleButton"
            width: warningRow.width
            // Return settles at once; Escape closes with nothing.
            focus: true
            highlighted: true
            text: root.errorType === AttachmentPreviewModel.InvalidSize
                  ? //% "Skip"
                    qsTrId("onboarding.skip")
                  : root.errorType === AttachmentPreviewModel.InvalidSizeAll
                    ? //% "OK"
                      qsTrId("button.ok")
                    : //% "Continue"
                      qsTrId("button.continue")
            onClicked: root.__settle()
        }
    }
}
