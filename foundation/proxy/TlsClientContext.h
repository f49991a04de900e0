#pragma once

#include <string>

#include <Poco/Net/Context.h>

namespace client_proxy {

// Builds the TLS client context of the proxy selector: TLS 1.2 or later, no client
// certificate, strict verification (chains up to depth 9) against the one root
// certificate given as PEM text and nothing else (the system's CAs are not loaded),
// cipher list "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH", and every invalid certificate
// refused without asking anybody. Returns null, with the reason in error, when the
// PEM or the context cannot be used. Never throws.
Poco::Net::Context::Ptr createTlsClientContext(const std::string &rootPem, std::string &error);

// Makes the context the process-wide default client context of Poco's SSLManager,
// with no passphrase handler and a handler that refuses every invalid certificate.
void installDefaultClientContext(const Poco::Net::Context::Ptr &context);

} // namespace client_proxy
