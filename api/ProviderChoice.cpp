#include "api/ProviderChoice.h"

#include "api/ServerAddresses.h"

namespace vorlane {

ProviderChoice ProviderChoice::choose(const QString &networkUrl, const QString &provider,
                                      const QString &defaultAddress)
{
    const QString replaced = QString::fromLatin1(addresses::replacedProvider);
    if (!provider.isEmpty() && (replaced.isEmpty() || !provider.contains(replaced)))
        return {provider, defaultAddress, false};
    if (networkUrl.contains(QString::fromLatin1(addresses::developmentHost))) {
        const QString development = QString::fromLatin1(addresses::developmentServer);
        return {QStringLiteral("http://") + development, QStringLiteral("https://") + development,
                true};
    }
    return {QString::fromLatin1(addresses::productionProvider),
            QString::fromLatin1(addresses::productionDefaultServer), true};
}

} // namespace vorlane
