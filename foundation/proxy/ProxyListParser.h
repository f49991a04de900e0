#pragma once

#include <string>
#include <vector>

namespace client_proxy {

// Reads the provider's answer: a JSON object whose "proxies" array holds objects with
// a "proxy_address" string. Parsed leniently (comments allowed, nesting bounded by the
// parser). Returns the addresses in array order, whatever their scheme; a body that is
// not such an object, and every entry without such a string, is reported in the log
// and left out. Never throws.
std::vector<std::string> parseProxyList(const std::string &body);

} // namespace client_proxy
