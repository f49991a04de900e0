# Pieces several screens share: the cancellable action, its toast and the friend request
# rejection behind it, the page with search, the chips of picked participants, the entry a
# popup holds by its key.
# One document per line; the path is relative to this folder.
vorlane_qml_files(common
    CancellableAction.qml
    CancellableActionToast.qml
    ChatSettingsRows.qml
    ContactInfo.qml
    HeldEntry.qml
    PageWithSearch.qml
    RejectFriendRequestAction.qml
    SelectedParticipantsFlow.qml
)
