#pragma once

#include "api/GroupActionContent.h"

#include <memory>

namespace vorlane {

class GroupActionEnvironment;

// A group action addressed to one member, as the group requests carry it: the change
// written as a service message (system type 9), packed, sealed for the group's public key
// and encoded as URL-safe Base64 text. The group requests rebuild it at every send, so a
// retry carries a fresh message with the time of that send.
//
// environment supplies the clock, the stored group keys and the sealing; a value without
// one seals nothing (logged in "groupaction"). The value shares it, so a request retried
// late still finds it.
class GroupActionSignalMessage : public GroupActionContent
{
public:
    // The service-message JSON; its id and send time are the environment's clock (the
    // system clock without one) plus index milliseconds, so that messages built in one go
    // get distinct, increasing ids.
    QJsonDocument toJson(int index) const;

    // The sealed message; empty when no group key can be had (groupPublicKey empty and the
    // group not stored, or a text that is no key) or sealing fails. groupPublicKey is the
    // URL-safe Base64 DER key; empty means the key stored for groupUuid.
    QString encryptedString(int index, const QString &groupPublicKey) const;

    QString groupUuid;
    // The group's private key sealed for the member; sent beside the message.
    QString invitation;
    std::shared_ptr<const GroupActionEnvironment> environment;
};

} // namespace vorlane
