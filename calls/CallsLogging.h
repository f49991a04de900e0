#pragma once

#include <QLoggingCategory>

namespace vorlane::calls {

// "Calls.CallManager": the handling of call sessions on the call manager's behalf.
Q_DECLARE_LOGGING_CATEGORY(lcCallManager)
// "Calls.CallTransport": the one-to-one call session and its signalling messages.
Q_DECLARE_LOGGING_CATEGORY(lcCallTransport)
// "Calls.SignalingTransport": the publish/subscribe WebSocket pair of a one-to-one call.
Q_DECLARE_LOGGING_CATEGORY(lcSignalingTransport)
// "Calls.WebRtcCall": the bridge to the call page.
Q_DECLARE_LOGGING_CATEGORY(lcWebRtcCall)
// "ConferenceCallTransport": the group call over the media gateway.
Q_DECLARE_LOGGING_CATEGORY(lcConference)
// "call_reporter": the reports of placed calls.
Q_DECLARE_LOGGING_CATEGORY(lcCallReporter)

} // namespace vorlane::calls
