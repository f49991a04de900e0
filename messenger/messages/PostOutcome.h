#pragma once

#include <QByteArray>

namespace dwel::network {
class Request;
}

namespace vorlane {

class Response;

// What the outgoing queues do with the end of a post, the same for chat and service messages:
// Accepted marks the row sent; LogInAgain keeps it at the head for the new login (the session is
// gone, not the right to write); Refused is a permanent refusal (HTTP 403, or a well-formed post
// the server answered with an error code: the receiver blocked the user, an unknown account or
// group, no right to write), which gives the row up so that the queue goes on; Retry (a transport
// failure, an HTTP error, the server's own trouble) keeps its place for the bounded back-off.
enum class PostOutcome { Accepted, LogInAgain, Refused, Retry };

namespace PostOutcomes {

// The pauses before a queue posts a head again after Retry: doubling from the first to the last.
constexpr int kFirstRetryMs = 1000;
constexpr int kMaxRetryMs = 60000;

// body is the answer as received; response the answer read, when the request recorded no error.
PostOutcome of(const dwel::network::Request *request, const QByteArray &body,
               const Response &response);

} // namespace PostOutcomes

} // namespace vorlane
