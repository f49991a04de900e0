#include "api/GroupActionSignalMessage.h"

#include "api/Base64Text.h"
#include "api/GroupActionEnvironment.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/openssl/OpenSslPointers.h"
#include "crypto/packet/MessagePacket.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLoggingCategory>

namespace vorlane {

namespace {

Q_LOGGING_CATEGORY(lcGroupAction, "groupaction")

constexpr int kGroupMemberChange = 9;

} // namespace

QJsonDocument GroupActionSignalMessage::toJson(int index) const
{
    const qint64 now
        = environment ? environment->currentMSecs() : QDateTime::currentMSecsSinceEpoch();
    const qint64 t = now + index;
    const QString body
        = QString::fromUtf8(GroupActionContent::toJson().toJson(QJsonDocument::Compact));
    const QJsonObject request {
        {QStringLiteral("body"), body},
        {QStringLiteral("systemType"), kGroupMemberChange},
        {QStringLiteral("expirationInterval"), -1},
        {QStringLiteral("messageid"), QString::number(t)},
        {QStringLiteral("replymessageid"), 0},
        {QStringLiteral("requestType"), QStringLiteral("message")},
        {QStringLiteral("sendtime"),
         QDateTime::fromMSecsSinceEpoch(t, Qt::UTC)
             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))},
    };
    return QJsonDocument(
        QJsonObject {{QStringLiteral("requestId"), 0}, {QStringLiteral("request"), request}});
}

QString GroupActionSignalMessage::encryptedString(int index, const QString &groupPublicKey) const
{
    if (!environment) {
        qCWarning(lcGroupAction) << "encryptedString"
                                 << "no environment to seal a group action";
        return QString();
    }
    const QString keyText
        = groupPublicKey.isEmpty() ? environment->storedGroupPublicKey(groupUuid) : groupPublicKey;
    if (keyText.isEmpty())
        return QString();
    const EvpPkeyPtr key(CryptoEngine::makePublicKeyFromB64Der(keyText.toLocal8Bit()));
    if (!key)
        return QString();
    const QByteArray packed = MessagePacket(toJson(index), {}).pack();
    return Base64Text::urlSafe(environment->seal(packed, key.get()));
}

} // namespace vorlane
