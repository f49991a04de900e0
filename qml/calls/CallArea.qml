import QtQuick
import QtWebChannel
import dwel.vorlane

// The call's side of the window: the call page in its web view, under the incoming screen (which
// is also the end screen) or the in-call screen. The page shows while the call is placed, active
// or has video, and goes as the call ends.
Item {
    id: callArea

    // The call window whose state the area shows.
    property var callWindow: null
    property WebChannel webChannel: null
    property url pageUrl
    readonly property alias webView: webView
    property alias pageLoaded: webView.pageLoaded

    // The call page could not load or run.
    signal pageFailed(string reason)

    objectName: "callArea"

    CallWebView {
        id: webView

        objectName: "webView"
        anchors.fill: parent
        anchors.topMargin: callArea.callWindow.isDialing ? 120 : 56
        anchors.bottomMargin: callArea.callWindow.isCalling ? 180 : callArea.callWindow.isDialing ? 210 : 120
        shown: !callArea.callWindow.ending
               && (callArea.callWindow.isActive || callArea.callWindow.enabledVideo
                   || callArea.callWindow.isCalling)
        pageUrl: callArea.pageUrl
        webChannel: callArea.webChannel
        onFailed: reason => callArea.pageFailed(reason)
    }

    CallIncomingScreen {
        anchors.fill: parent
        callWindow: callArea.callWindow
        visible: callArea.callWindow.isDialing || callArea.callWindow.ending
    }
    CallInCallScreen {
        anchors.fill: parent
        callWindow: callArea.callWindow
        visible: !callArea.callWindow.isDialing && !callArea.callWindow.ending
    }
}
