/*
 * Builds a Poco TLS client context that trusts a single root and registers a context with the
 * process-wide SSLManager. The two steps are separate: a caller has to check the first for null
 * before passing its result to the second.
 */
#include "foundation/proxy/TlsClientContext.h"

#include <mutex>
#include <sstream>

#include <Poco/Crypto/X509Certificate.h>
#include <Poco/Exception.h>
#include <Poco/Net/RejectCertificateHandler.h>
#include <Poco/Net/SSLManager.h>

namespace client_proxy {

Poco::Net::Context::Ptr createTlsClientContext(const std::string &rootPem, std::string &error)
{
    try {
        // Parsed before the context is made, so an unreadable PEM ends in the handlers below with
        // no context built.
        std::istringstream pem(rootPem);
        const Poco::Crypto::X509Certificate root(pem);

        Poco::Net::Context::Params params;
        params.verificationMode = Poco::Net::Context::VERIFY_STRICT;
        params.verificationDepth = 9;
        // With the default CAs loaded, a chain to one of them would pass as well as a chain to the
        // given root.
        params.loadDefaultCAs = false;
        params.cipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";
        Poco::Net::Context::Ptr context
            = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, params);
        context->requireMinimumProtocol(Poco::Net::Context::PROTO_TLSV1_2);
        context->addCertificateAuthority(root);
        context->setInvalidCertificateHandler(new Poco::Net::RejectCertificateHandler(false));
        // On success error is left as the caller passed it; only the null result tells a failure.
        return context;
    } catch (const Poco::Exception &e) {
        error = e.displayText();
    } catch (const std::exception &e) {
        error = e.what();
    }
    return {};
}

void installDefaultClientContext(const Poco::Net::Context::Ptr &context)
{
    // SSLManager does not lock its own state; several selectors may set up at once.
    static std::mutex installMutex;
    std::lock_guard<std::mutex> lock(installMutex);
    Poco::Net::SSLManager::instance().initializeClient(
        nullptr, new Poco::Net::RejectCertificateHandler(false), context);
}

} // namespace client_proxy
