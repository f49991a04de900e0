#pragma once

#include "api/GroupActionSignalMessage.h"

#include <QJsonArray>
#include <QList>

namespace vorlane::GroupActionJson {

// The "contacts" array of the group requests that add members: one {"hash", "invitation",
// "message"} object per value, in order, each message sealed with its position as index.
// groupPublicKey as for GroupActionSignalMessage::encryptedString.
QJsonArray contacts(const QList<GroupActionSignalMessage> &messages, const QString &groupPublicKey);

} // namespace vorlane::GroupActionJson
