#pragma once

#include "api/GroupActionEnvironment.h"

#include <QString>

namespace vorlane {

// What the group manager needs of the running messenger beyond the sealing of group actions:
// the identities the user acts under and a fetch of new service messages after group changes.
// The messenger implements it; tests substitute their own. GUI thread.
class GroupEnvironment : public GroupActionEnvironment
{
public:
    // The identity the desktop acts under (the sync key hash when linked, else the own), in
    // URL-safe Base64 when urlSafe.
    virtual QString myPkHash(bool urlSafe) const = 0;
    // True for the own or the sync key hash in either alphabet; false for an empty hash.
    virtual bool isMyPkHash(const QString &pkHash) const = 0;
};

} // namespace vorlane
