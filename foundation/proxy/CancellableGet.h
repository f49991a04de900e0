#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include <Poco/Net/Context.h>
#include <Poco/URI.h>

namespace client_proxy {

// One HTTP or HTTPS GET that its caller can give up at any moment.
//
// run() hands the blocking exchange to a worker thread and polls it every 10 ms. When
// the stop flag is set, or the time-out has passed since the start, it aborts the
// connection (shuts its socket down, which ends the worker's blocking call) and joins
// the worker, so no thread outlives the call. The worker creates, uses and destroys
// the session itself and runs with SIGPIPE blocked, so writes to a connection that
// was shut down cannot kill the process. run() never throws.
class CancellableGet
{
public:
    struct Request
    {
        Poco::URI uri;
        Poco::Net::Context::Ptr tls; // used when the scheme is "https"; none: the GET fails
        std::chrono::seconds timeout {10}; // each socket step, and the whole exchange
        std::size_t maxBodyBytes = 0; // 0: the body is not read
        std::function<void()> onRequestSent; // called on the worker thread
    };

    enum class Outcome {
        Answered, // a response head arrived (any status)
        Failed, // the worker failed: see errorKind and errorText
        Cancelled, // the stop flag was set first
        TimedOut, // the time-out passed first
    };
    enum class ErrorKind { None, Poco, Std, Unknown };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        int status = 0;
        std::string reason;
        std::string body; // only for status 200 and maxBodyBytes > 0
        bool bodyTooLarge = false; // the body was longer than maxBodyBytes, and is dropped
        ErrorKind errorKind = ErrorKind::None; // how the worker failed, also after an abort
        std::string errorText;
    };

    static Result run(const Request &request, const std::atomic<bool> &stop);
};

} // namespace client_proxy
