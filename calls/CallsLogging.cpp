/*
 * Defines the logging categories of the calls code; a filter rule for Calls.* reaches the first
 * four, the last two need their own.
 */
#include "calls/CallsLogging.h"

namespace vorlane::calls {

Q_LOGGING_CATEGORY(lcCallManager, "Calls.CallManager")
Q_LOGGING_CATEGORY(lcCallTransport, "Calls.CallTransport")
Q_LOGGING_CATEGORY(lcSignalingTransport, "Calls.SignalingTransport")
Q_LOGGING_CATEGORY(lcWebRtcCall, "Calls.WebRtcCall")
Q_LOGGING_CATEGORY(lcConference, "ConferenceCallTransport")
Q_LOGGING_CATEGORY(lcCallReporter, "call_reporter")

} // namespace vorlane::calls
