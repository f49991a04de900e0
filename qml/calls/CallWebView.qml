import QtQuick
import QtWebEngine
import dwel.vorlane

// The call page of a call window: it stays on its own address, opens no window, is granted the
// capture of sound and picture only where the call page allows it, and tells failed when its
// page cannot run (the load failed, the web engine process ended).
WebEngineView {
    id: webView

    property url pageUrl: ""
    readonly property var mediaFeatures: [WebEngineView.MediaAudioCapture,
        WebEngineView.MediaVideoCapture, WebEngineView.MediaAudioVideoCapture]
    property bool shown: false
    // Whether the last load of an address succeeded.
    property bool pageLoaded: false

    signal failed(string reason)

    clip: true
    // Hidden by its opacity, never by visible: Qt WebEngine 6.4 crashes the program
    // when the web engine process of a view that is not visible fails to start.
    opacity: webView.shown ? 1 : 0
    enabled: webView.shown
    backgroundColor: "transparent"
    url: webView.pageUrl
    settings.screenCaptureEnabled: false
    settings.showScrollBars: false
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.allowRunningInsecureContent: false

    onContextMenuRequested: function (request) {
        request.accepted = true
    }
    // The page stays the call page: no other address, no new windows.
    onNavigationRequested: function (request) {
        if (request.url.toString() !== webView.pageUrl.toString()) {
            console.warn("CallWindow: navigation refused")
            request.reject()
        }
    }
    onNewWindowRequested: function (request) {
        console.warn("CallWindow: new window refused")
    }
    onFeaturePermissionRequested: function (securityOrigin, feature) {
        const granted = webView.mediaFeatures.includes(feature)
            && CallPage.mayUseMedia(securityOrigin)
        console.info("CallWindow: permission", feature, granted)
        webView.grantFeaturePermission(securityOrigin, feature, granted)
    }
    onJavaScriptConsoleMessage: function (level, message, lineNumber, sourceID) {
        CallPage.consoleMessage(level, message, lineNumber, sourceID)
    }
    onLoadingChanged: function (loadRequest) {
        webView.pageLoaded = loadRequest.status === WebEngineView.LoadSucceededStatus
        // A refused navigation reports a failed load of the address refused, while
        // the page itself stays: only the page's own address counts.
        if (loadRequest.status === WebEngineView.LoadFailedStatus
                && loadRequest.url.toString() === webView.pageUrl.toString())
            webView.failed("load failed: " + loadRequest.errorCode)
    }
    onRenderProcessTerminated: function (terminationStatus, exitCode) {
        webView.failed("web engine process ended: " + terminationStatus + " " + exitCode)
    }
    onLoadProgressChanged: {
        if (webView.loadProgress === 100)
            console.info("CallWindow: page loaded")
    }
}
