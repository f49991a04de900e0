#include "api/ProviderChoice.h"

#include "api/ServerAddresses.h"

namespace vorlane {

ProviderChoice ProviderChoice::choose(const QString &networkUrl, const QString &provider,
                                      const QString &defaultAddress)
{
    if (!provider.isEmpty() && !addresses::holds(provider, addresses::replacedProvider))
        return {provider, defaultAddress, false};
    if (addresses::holds(networkUrl, addresses::developmentHost)) {
        const QString development = QString::fromLatin1(addresses::developmentServer);
        return {QStringLiteral("http://") + development, QStringLiteral("https://") + development,
                true};
    }
    return {QString::fromLatin1(addresses::productionProvider),
            QString::fromLatin1(addresses::productionDefaultServer), true};
}

} // namespace vorlane
