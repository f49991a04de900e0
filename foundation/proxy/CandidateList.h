#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace client_proxy {

// The addresses one selection pass probes, in the order they were added. An address
// is taken only when it is https, not yet listed and the list is not full; every
// refusal leaves a log line, so a hostile or broken source can neither smuggle in a
// plain-text server nor make the pass start an unbounded number of probe threads.
class CandidateList
{
public:
    explicit CandidateList(std::size_t capacity);

    // True when the address was appended.
    bool add(const std::string &address);

    const std::vector<std::string> &addresses() const { return m_addresses; }

private:
    std::size_t m_capacity;
    std::vector<std::string> m_addresses;
};

} // namespace client_proxy
