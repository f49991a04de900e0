/*
 * Parses address text with Poco::URI, either to judge whether it is usable or to rebuild it for
 * logs; Poco's parse exceptions become a plain result.
 */
#include "foundation/proxy/ProxyAddress.h"

#include <Poco/Exception.h>
#include <Poco/URI.h>

namespace client_proxy {

bool isHttpsAddress(const std::string &address)
{
    try {
        const Poco::URI uri(address);
        return uri.getScheme() == "https" && !uri.getHost().empty();
    } catch (const Poco::Exception &) {
        return false;
    }
}

std::string loggableAddress(const std::string &address)
{
    if (address.empty())
        return {};
    try {
        const Poco::URI uri(address);
        if (uri.getScheme().empty() || uri.getHost().empty())
            return "<not an address>";
        // Starting from an empty URI means a part shows up only if it is copied here, which is
        // what leaves out user information and the query.
        Poco::URI shown;
        shown.setScheme(uri.getScheme());
        shown.setHost(uri.getHost());
        shown.setPort(uri.getPort());
        shown.setPath(uri.getPath());
        return shown.toString();
    } catch (const Poco::Exception &) {
        return "<not an address>";
    }
}

} // namespace client_proxy
