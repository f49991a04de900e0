# Contacts and friend requests, the contact and own profile pages.
# One document per line; the path is relative to this folder.
vorlane_qml_files(contacts
    AddContactPopup.qml
    BlockRow.qml
    ConfirmContactAdditionPopup.qml
    ContactActionRow.qml
    ContactContextMenu.qml
    ContactEditPopup.qml
    ContactItemDelegate.qml
    ContactsPlaceholderPage.qml
    ContactsListRow.qml
    ContactsSectionDelegate.qml
    ContactsSortButton.qml
    ContactsSortMenu.qml
    DeleteContactAndChatPopup.qml
    FriendRequestPanels.qml
    FriendRequestDelegate.qml
    FriendRequestList.qml
    FriendRequestsTab.qml
    RequestsPlaceholder.qml
    RequestsTabContent.qml
    SameContactAdditionWarningPopup.qml
    TextLimit.js
    AttachmentsListItem.qml
)
