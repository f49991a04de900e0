/*
 * Filters addresses one at a time into a bounded, ordered list, logging each refusal with the
 * address reduced by loggableAddress().
 */
#include "foundation/proxy/CandidateList.h"

#include "foundation/proxy/ProxyAddress.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace client_proxy {

CandidateList::CandidateList(std::size_t capacity) : m_capacity(capacity) { }

bool CandidateList::add(const std::string &address)
{
    if (!isHttpsAddress(address)) {
        spdlog::info("[DEBUG] ProxySelector::processA() - skipping address that is not https: {}",
                     loggableAddress(address));
        return false;
    }
    // The comparison is on exact text, so two spellings of one server, say with and without a
    // trailing slash, count as different. Testing this before the capacity means a repeat on a
    // full list is logged as a duplicate.
    if (std::find(m_addresses.begin(), m_addresses.end(), address) != m_addresses.end()) {
        spdlog::info("[DEBUG] ProxySelector::processA() - skipping duplicate address: {}",
                     loggableAddress(address));
        return false;
    }
    if (m_addresses.size() >= m_capacity) {
        spdlog::error("[ERROR] ProxySelector::processA() - candidate limit of {} reached, "
                      "skipping: {}",
                      m_capacity, loggableAddress(address));
        return false;
    }
    m_addresses.push_back(address);
    return true;
}

} // namespace client_proxy
