/*
 * Extracts the address strings from a JSON proxy list. Text that does not parse or lacks the
 * expected array yields an empty list, while a single bad entry costs only itself. Addresses come
 * back in list order and are not checked here for scheme or duplicates.
 */
#include "foundation/proxy/ProxyListParser.h"

#include <memory>

#include <json/json.h>
#include <spdlog/spdlog.h>

namespace client_proxy {

namespace {

// jsoncpp's report spans several indented lines; the log wants one short line.
std::string oneLine(const std::string &text)
{
    constexpr std::size_t maxLength = 200;
    std::string line;
    bool space = false;
    for (const char c : text) {
        const bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (blank) {
            // A blank is only remembered, and written when another character follows, so runs
            // collapse and blanks at either end vanish: a newline, "a", a newline, two spaces, "b"
            // and a newline become "a b".
            space = !line.empty();
            continue;
        }
        if (space)
            line += ' ';
        space = false;
        line += c;
        if (line.size() >= maxLength)
            break;
    }
    return line;
}

} // namespace

std::vector<std::string> parseProxyList(const std::string &body)
{
    std::vector<std::string> addresses;
    Json::Value root;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    bool parsed = false;
    try {
        // Bad syntax returns false, but jsoncpp throws when the nesting is too deep; parsed then
        // stays false and both cases share the branch below.
        parsed = reader->parse(body.data(), body.data() + body.size(), &root, &errors);
    } catch (const Json::Exception &error) {
        errors = error.what();
    }
    if (!parsed) {
        spdlog::info("[DEBUG] ProxySelector::processA() - JSON parsing failed");
        spdlog::error("[ERROR] ProxySelector::processA() - proxy list is not valid JSON: {}",
                      oneLine(errors));
        return addresses;
    }
    spdlog::info("[DEBUG] ProxySelector::processA() - JSON parsing successful");

    // isObject() has to come first, since jsoncpp's member lookups fail on other types such as a
    // top-level array.
    if (!root.isObject() || !root.isMember("proxies") || !root["proxies"].isArray()) {
        spdlog::error("[ERROR] ProxySelector::processA() - proxy list has no \"proxies\" array");
        return addresses;
    }
    const Json::Value &proxies = root["proxies"];
    spdlog::info("[DEBUG] ProxySelector::processA() - found {} proxies in list", proxies.size());
    for (Json::ArrayIndex i = 0; i < proxies.size(); ++i) {
        const Json::Value &entry = proxies[i];
        if (!entry.isObject() || !entry.isMember("proxy_address")
            || !entry["proxy_address"].isString()) {
            spdlog::error("[ERROR] ProxySelector::processA() - proxy entry {} has no "
                          "\"proxy_address\" string, skipping it",
                          i);
            continue;
        }
        addresses.push_back(entry["proxy_address"].asString());
    }
    return addresses;
}

} // namespace client_proxy
