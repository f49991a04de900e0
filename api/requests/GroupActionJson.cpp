#include "api/requests/GroupActionJson.h"

#include <QJsonObject>

namespace vorlane::GroupActionJson {

QJsonArray contacts(const QList<GroupActionSignalMessage> &messages, const QString &groupPublicKey)
{
    QJsonArray array;
    for (int i = 0; i < messages.size(); ++i) {
        const GroupActionSignalMessage &message = messages.at(i);
        array.append(QJsonObject {
            {QStringLiteral("hash"), message.target},
            {QStringLiteral("invitation"), message.invitation},
            {QStringLiteral("message"), message.encryptedString(i, groupPublicKey)},
        });
    }
    return array;
}

} // namespace vorlane::GroupActionJson
