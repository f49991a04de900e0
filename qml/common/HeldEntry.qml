import QtQuick
import dwel.vorlane

// The contact, group or chat an Info object stands for, held by that object's key in an Info
// object of its own. A popup acts on this one: the object a row handed over dies with the row,
// which a message arriving while the popup is open moves and rebuilds. Only the kind and the key
// of source are read; a null source (what an object reads as once destroyed) keeps the entry
// held before.
QtObject {
    id: root

    // A UserInfo, GroupInfo or ChatInfo.
    property var source: null
    // The held entry's own Info object; null until a source was given.
    readonly property var info: root.__kind === "user" ? root.__user
                                : root.__kind === "group" ? root.__group
                                : root.__kind === "chat" ? root.__chat : null

    property string __kind: ""
    readonly property UserInfo __user: UserInfo {}
    readonly property GroupInfo __group: GroupInfo {}
    readonly property ChatInfo __chat: ChatInfo {}

    function __take(): void {
        const object = root.source
        if (!object)
            return
        const kind = object instanceof UserInfo ? "user"
                   : object instanceof GroupInfo ? "group"
                   : object instanceof ChatInfo ? "chat" : ""
        if (kind === "")
            return
        root.__user.pkHash = kind === "user" ? object.pkHash : ""
        root.__group.uuid = kind === "group" ? object.uuid : ""
        root.__chat.pkHash = kind === "chat" ? object.pkHash : ""
        root.__kind = kind
    }

    onSourceChanged: root.__take()
    Component.onCompleted: root.__take()
}
