#pragma once

#include <QString>

namespace vorlane {

// The event channel's URLs, derived from the long-poll address (scheme and host,
// optionally a port, no path) and the channel session.
namespace ChannelAddress {

// The port of the channel on a bare host address.
inline constexpr int kDefaultPort = 7655;

// The address with a scheme and a port where it had none: a bare host (no colon) gets
// ":7655", an address not starting with "http" gets "http://" in front.
QString normalised(const QString &longPollUrl);

// The subscriber: the normalised address with "https://" made "wss://" and "http://"
// made "ws://", then "/sub?session=" and the session, unencoded.
QString subscriberUrl(const QString &longPollUrl, const QString &session);

// The self-ping publisher: the normalised address (the same scheme, host and port as the
// subscriber, over HTTP), then "/pub?session=" and the session, unencoded.
QString publisherUrl(const QString &longPollUrl, const QString &session);

} // namespace ChannelAddress

} // namespace vorlane
