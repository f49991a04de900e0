#pragma once

#include <QString>

class Account;

namespace vorlane::MonitorUrl {

// The account's "network.monitor.url". A value equal (exactly, letter case included) to the legacy
// probe page is replaced by the server's version endpoint, which is written back to the account;
// a failed write is not noticed here. Null account or configuration: empty.
QString migrate(Account *account);

// The server's version endpoint the legacy value is moved to.
QString versionEndpoint();

} // namespace vorlane::MonitorUrl
