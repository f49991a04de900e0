import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// A left-column page filtered by a search text: a search field over the page's content and a
// debounced filter (searchFilter) for the screen's models, which changes at most once per pause
// in typing. The field's clear button spins while a search is under way; ending the search, or
// leaving the page with an empty field, hands the focus to the right pane.
Page {
    id: page

    // A search is under way: set by every edit, cleared by the debounce when the text is back to
    // the filter, or by the screen when its model has finished.
    property bool searching: false
    // The user is in search mode: from the field's first focus until the search ends.
    property bool activeSearch: false
    property string searchFilter: ""
    // How long typing must pause before the filter follows the text, in ms.
    property int searchDelay: 500
    default property alias content: column.data
    readonly property alias searchField: searchField

    // The field takes the focus: the page enters search mode (after this signal) unless it is in
    // it already.
    signal searchFocused
    // The search ends (after this signal): the field is cleared and the focus handed over.
    signal searchHiding
    // Down was pressed in the search field.
    signal downFromSearch

    function focusToSearch(): void {
        searchField.forceActiveFocus()
    }

    // A page going out of sight hands the focus it holds to the right pane; a focus elsewhere
    // (the navigation bar's tab that was chosen) stays.
    onTabShownChanged: {
        if (page.tabShown)
            return
        const focused = page.activeFocus
        if (searchField.text === "")
            searchField.hideSearch()
        if (focused)
            focusToRightPane()
    }

    contentData: ColumnLayout {
        id: column

        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "searchPane"
            Layout.fillWidth: true
            Layout.preferredHeight: px(52)

            SearchField {
                id: searchField

                function hideSearch(): void {
                    const focused = page.activeFocus
                    page.searchHiding()
                    searchField.clear()
                    page.activeSearch = false
                    if (focused)
                        focusToRightPane()
                }

                objectName: "searchField"
                anchors.fill: parent
                anchors.leftMargin: px(16)
                anchors.rightMargin: px(16)
                anchors.topMargin: px(8)
                anchors.bottomMargin: px(8)
                clearButton.visible: page.activeSearch
                clearButton.source: page.searching ? Theme.image("Icon/24/line/loading") : Theme.image("Icon/16/fill/close")
                clearButton.color: page.searching ? Theme.textPrimaryColor : Theme.textSecondaryColor
                clearButton.anchors.rightMargin: page.searching ? px(6) : px(10)

                onTextChanged: {
                    debounce.restart()
                    page.searching = true
                }
                onActiveFocusChanged: {
                    if (!searchField.activeFocus)
                        return
                    page.searchFocused()
                    page.activeSearch = true
                }
                onClose: searchField.hideSearch()
                Keys.onDownPressed: page.downFromSearch()

                NumberAnimation {
                    target: searchField.clearButton
                    property: "rotation"
                    from: 0
                    to: 360
                    duration: 500
                    loops: Animation.Infinite
                    running: page.searching
                    onRunningChanged: {
                        if (!running)
                            searchField.clearButton.rotation = 0
                    }
                }
            }
        }
        HorizontalLine {
        }
    }

    Timer {
        id: debounce

        interval: page.searchDelay
        onTriggered: {
            if (page.searchFilter === searchField.text)
                page.searching = false
            else
                page.searchFilter = searchField.text
        }
    }
}
