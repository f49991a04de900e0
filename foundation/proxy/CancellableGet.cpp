/*
 * Runs one blocking GET on a worker thread while the calling thread watches a stop flag and a
 * deadline. Both sides meet in one Exchange on the caller's stack: the worker publishes its
 * session there under a mutex, fills in the result, withdraws the session and sets done last. An
 * interrupted caller repeats the abort until done is set, then joins. The join comes before the
 * return whenever a worker was started, which keeps the worker's references to the exchange and
 * the request valid.
 */
#include "foundation/proxy/CancellableGet.h"

#include <csignal>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>

#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/SSLException.h>
#include <Poco/Timespan.h>

namespace client_proxy {

namespace {

constexpr std::chrono::milliseconds abortPollInterval {10};

// What the caller and its worker share. The caller reads result only after join().
struct Exchange
{
    std::mutex sessionMutex;
    Poco::Net::HTTPClientSession *session = nullptr; // alive while set; guarded
    bool tls = false;
    std::atomic<bool> done {false};
    CancellableGet::Result result;
};

void blockSigpipeInThisThread()
{
    // The mask belongs to the calling thread alone, so the rest of the process keeps its own
    // SIGPIPE handling.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
}

std::unique_ptr<Poco::Net::HTTPClientSession> createSession(const CancellableGet::Request &request)
{
    const Poco::URI &uri = request.uri;
    if (uri.getScheme() != "https")
        return std::make_unique<Poco::Net::HTTPClientSession>(uri.getHost(), uri.getPort());
    // Thrown inside work()'s try block, so the caller sees a Failed result, not an exception.
    if (!request.tls)
        throw Poco::Net::SSLException("no TLS context");
    return std::make_unique<Poco::Net::HTTPSClientSession>(uri.getHost(), uri.getPort(),
                                                           request.tls);
}

void readBody(std::istream &in, const Poco::Net::HTTPResponse &response,
              Poco::Net::HTTPClientSession &session, std::size_t limit,
              CancellableGet::Result &result)
{
    // A declared length above the limit is refused before any read. A body without that header is
    // caught in the loop instead, after at most one 16384-byte buffer beyond the limit.
    if (response.hasContentLength()
        && response.getContentLength64() > static_cast<Poco::Int64>(limit)) {
        result.bodyTooLarge = true;
        return;
    }
    std::string body;
    char buffer[16384];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read is usually short and sets the fail bit; gcount() still counts its bytes,
        // so they are kept before the loop ends.
        body.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (body.size() > limit) {
            result.bodyTooLarge = true;
            return;
        }
    }
    // A normal end of stream does not set the bad bit. A network error does, because the stream
    // swallows the exception; the session keeps it, and rethrowing restores the real cause.
    if (in.bad()) {
        if (const Poco::Exception *error = session.networkException())
            error->rethrow();
        throw Poco::IOException("the response body could not be read");
    }
    result.body = std::move(body);
}

void work(Exchange &exchange, const CancellableGet::Request &request)
{
    blockSigpipeInThisThread();
    CancellableGet::Result &result = exchange.result;
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    try {
        session = createSession(request);
        session->setTimeout(Poco::Timespan(request.timeout.count(), 0));
        {
            // Published before sendRequest(), so an abort can reach a worker that is blocked while
            // sending or receiving.
            std::lock_guard<std::mutex> lock(exchange.sessionMutex);
            exchange.session = session.get();
        }
        Poco::Net::HTTPRequest httpRequest(Poco::Net::HTTPRequest::HTTP_GET,
                                           request.uri.getPathAndQuery(),
                                           Poco::Net::HTTPMessage::HTTP_1_1);
        httpRequest.setHost(request.uri.getHost());
        session->sendRequest(httpRequest);
        if (request.onRequestSent)
            request.onRequestSent();
        Poco::Net::HTTPResponse response;
        std::istream &in = session->receiveResponse(response);
        result.status = static_cast<int>(response.getStatus());
        result.reason = response.getReason();
        if (result.status == Poco::Net::HTTPResponse::HTTP_OK && request.maxBodyBytes > 0)
            readBody(in, response, *session, request.maxBodyBytes, result);
        // Reached also when the body was too large, so callers must look at bodyTooLarge besides
        // the outcome.
        result.outcome = CancellableGet::Outcome::Answered;
    } catch (const Poco::Exception &error) {
        result.outcome = CancellableGet::Outcome::Failed;
        result.errorKind = CancellableGet::ErrorKind::Poco;
        result.errorText = error.displayText();
    } catch (const std::exception &error) {
        result.outcome = CancellableGet::Outcome::Failed;
        result.errorKind = CancellableGet::ErrorKind::Std;
        result.errorText = error.what();
    } catch (...) {
        result.outcome = CancellableGet::Outcome::Failed;
        result.errorKind = CancellableGet::ErrorKind::Unknown;
        result.errorText = "Unknown exception";
    }
    {
        // abortSession() holds this mutex for its whole call, so once the pointer is cleared no
        // abort can be using the session and it can be destroyed.
        std::lock_guard<std::mutex> lock(exchange.sessionMutex);
        exchange.session = nullptr;
    }
    session.reset();
    exchange.done.store(true, std::memory_order_release);
}

// Shuts the connection down without closing it: the worker's blocked call returns and
// the descriptor stays the worker's until it destroys the session. For TLS no SSL
// call is made here, since the worker may be inside one.
void abortSession(Exchange &exchange)
{
    std::lock_guard<std::mutex> lock(exchange.sessionMutex);
    if (!exchange.session)
        return;
    try {
        // exchange.tls and createSession() test the same scheme, so the downcast matches the
        // object's real type.
        if (exchange.tls)
            static_cast<Poco::Net::HTTPSClientSession *>(exchange.session)->abort();
        else
            exchange.session->socket().shutdown();
    } catch (...) {
        // Not connected yet, or already down: the caller tries again.
    }
}

} // namespace

CancellableGet::Result CancellableGet::run(const Request &request, const std::atomic<bool> &stop)
{
    Exchange exchange;
    exchange.tls = request.uri.getScheme() == "https";
    std::thread worker;
    try {
        worker = std::thread([&exchange, &request] { work(exchange, request); });
    } catch (const std::system_error &error) {
        // The outcome stays at its default, Failed; no thread exists, so nothing has to be joined.
        exchange.result.errorKind = ErrorKind::Std;
        exchange.result.errorText = error.what();
        return exchange.result;
    }

    const auto deadline = std::chrono::steady_clock::now() + request.timeout;
    bool interrupted = false;
    Outcome interruption = Outcome::Cancelled;
    while (!exchange.done.load(std::memory_order_acquire)) {
        if (stop.load()) {
            interrupted = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            interrupted = true;
            interruption = Outcome::TimedOut;
            break;
        }
        std::this_thread::sleep_for(abortPollInterval);
    }
    // The worker may not have its socket yet when the first abort comes; keep trying.
    while (interrupted && !exchange.done.load(std::memory_order_acquire)) {
        abortSession(exchange);
        std::this_thread::sleep_for(abortPollInterval);
    }
    worker.join();
    Result result = std::move(exchange.result);
    // The interruption wins even if the worker finished meanwhile, so a Cancelled result may carry
    // status 200 and a body, or the error the abort caused.
    if (interrupted)
        result.outcome = interruption;
    return result;
}

} // namespace client_proxy
