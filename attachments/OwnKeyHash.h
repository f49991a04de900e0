#pragma once

#include <QString>

namespace vorlane {

// What the attachment layer needs to know of the user's own key hashes, implemented above it by
// the messenger (the hashes come from the message layer's key store).
class OwnKeyHash
{
public:
    virtual ~OwnKeyHash() = default;
    // Whether the hash (either Base64 alphabet) names this user or its sync account.
    virtual bool isMyPkHash(const QString &pkHash) const = 0;
    // The user's hash as shared with others: URL-safe Base64 when urlSafe, else standard.
    virtual QString myPkHash(bool urlSafe) const = 0;
};

} // namespace vorlane
