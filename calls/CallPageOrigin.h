#pragma once

#include <QUrl>

namespace vorlane::calls {

// Whether a page of origin may use the microphone, camera or screen: only the call page itself
// may, the built-in one or the webrtc.html override of the data root (a file URL, whose origin
// the engine gives as "file://"). Other origins, among them anything a link inside the page
// could open, are refused.
bool isCallPageOrigin(const QUrl &origin, const QUrl &callPageUrl);

} // namespace vorlane::calls
