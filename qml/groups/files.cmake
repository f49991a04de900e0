# Group pages: creation, members and settings.
# One document per line; the path is relative to this folder.
vorlane_qml_files(groups
    GroupPage.qml
    AddGroupMemberButton.qml
    AddGroupMembersPopup.qml
    GroupActionButton.qml
    GroupChangeFailures.qml
    GroupEditPopup.qml
    GroupMemberItemDelegate.qml
    GroupMemberRadioDelegate.qml
    GroupRules.js
    TransferOwnershipPopup.qml
)
