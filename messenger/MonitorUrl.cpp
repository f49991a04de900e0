/*
 * Reads the account's monitor address and moves the legacy value to the version endpoint. Once the
 * new value is stored it is returned as it stands, so later calls write nothing.
 */
#include "messenger/MonitorUrl.h"

#include "api/ServerAddresses.h"
#include "app/account/Account.h"

namespace vorlane::MonitorUrl {

namespace {

const QString kMonitorUrlKey = QStringLiteral("network.monitor.url");

} // namespace

QString versionEndpoint()
{
    return QString::fromLatin1(addresses::productionDefaultServer) + QStringLiteral("/api/version");
}

QString migrate(Account *account)
{
    if (!account || !account->config())
        return {};
    const QString stored = account->config(kMonitorUrlKey).toString();
    // An unset build value matches nothing, as every other built-in address.
    if (!*addresses::legacyMonitorUrl || stored != QLatin1String(addresses::legacyMonitorUrl))
        return stored;
    const QString moved = versionEndpoint();
    // The new address is returned below whatever becomes of this write.
    account->config()->setValue(kMonitorUrlKey, moved);
    return moved;
}

} // namespace vorlane::MonitorUrl
