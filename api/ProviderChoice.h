#pragma once

#include <QString>

namespace vorlane {

// The proxy provider and default server addresses the client starts with. An unset
// provider, or one containing the replaced provider address, gives way to a built-in
// pair: the development pair when "network.url" names the development host, else the
// production pair. Any other provider is used as it is, with the default as configured
// (even an empty one).
struct ProviderChoice
{
    QString provider;
    QString defaultAddress;
    bool builtIn = false; // the pair was replaced and has to be written back

    static ProviderChoice choose(const QString &networkUrl, const QString &provider,
                                 const QString &defaultAddress);
};

} // namespace vorlane
