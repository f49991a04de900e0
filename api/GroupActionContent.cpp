#include "api/GroupActionContent.h"

#include <QJsonObject>

namespace vorlane {

namespace {

QString actionText(GroupActionContent::Actions action)
{
    switch (action) {
    case GroupActionContent::Invite:
        return QStringLiteral("invite");
    case GroupActionContent::Remove:
        return QStringLiteral("remove");
    case GroupActionContent::Leave:
        return QStringLiteral("leave");
    case GroupActionContent::TransferOwnership:
        return QStringLiteral("transfer_ownership");
    }
    return QString();
}

} // namespace

QJsonDocument GroupActionContent::toJson() const
{
    return QJsonDocument(QJsonObject {
        {QStringLiteral("action"), actionText(action)},
        {QStringLiteral("actor"), actor},
        {QStringLiteral("actor_name"), actorName},
        {QStringLiteral("target"), target},
        {QStringLiteral("target_name"), targetName},
    });
}

} // namespace vorlane
