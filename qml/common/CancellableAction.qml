import QtQuick

// An action that takes effect only after a countdown of interval seconds in which the user can
// still take it back. cancel() and execute() only emit: a concrete action does its work in its
// handlers of the two signals.
QtObject {
    property int interval: 5

    signal cancel
    signal execute
}
