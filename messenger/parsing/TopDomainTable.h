#pragma once

// The top-level domains that link detection accepts, generated at build time
// (generate_top_domains.py): lower-case ASCII names, internationalised ones in their "xn--" form,
// sorted.
namespace Utils::TopDomainTable {

extern const char *const names[];
extern const int count;

} // namespace Utils::TopDomainTable
