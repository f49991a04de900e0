#pragma once

#include <string>

namespace client_proxy {

// True when the address parses as a URI with the scheme "https" and a host: the only
// kind of address the selector probes or hands out.
bool isHttpsAddress(const std::string &address);

// The address as it may appear in a log line: scheme, host, port and path only. User
// information, query and fragment are dropped; text that does not parse is hidden.
std::string loggableAddress(const std::string &address);

} // namespace client_proxy
