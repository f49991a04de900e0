// Fuzzes the proxy provider's answer reader: it must never throw or crash, and a list written
// back as a provider answer (jsoncpp's writer) must read as the same addresses in the same order.

#include "foundation/proxy/ProxyListParser.h"

#include <json/json.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string answerOf(const std::vector<std::string> &addresses)
{
    Json::Value proxies(Json::arrayValue);
    for (const std::string &address : addresses) {
        Json::Value entry(Json::objectValue);
        entry["proxy_address"] = address;
        proxies.append(entry);
    }
    Json::Value root(Json::objectValue);
    root["proxies"] = proxies;
    Json::StreamWriterBuilder writer;
    writer["emitUTF8"] = true; // bytes as they came, valid UTF-8 or not
    return Json::writeString(writer, root);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string body(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string> addresses = client_proxy::parseProxyList(body);
    if (!addresses.empty())
        require(client_proxy::parseProxyList(answerOf(addresses)) == addresses);
    return 0;
}
