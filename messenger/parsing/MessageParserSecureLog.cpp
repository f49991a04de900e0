// The redacting logger of message documents.
#include "messenger/parsing/LogJsonFmt.h"
#include "messenger/parsing/MessageParser.h"

#include <QLoggingCategory>
#include <QSet>

Q_DECLARE_LOGGING_CATEGORY(lcMessageParser)

namespace vorlane {

namespace {

const QString redacted = QStringLiteral("..redacted..");

// Message text, people's names, file names and file keys, wherever they stand in a document:
// logs keep ids and sizes only.
bool isRedactedKey(const QString &key)
{
    static const QSet<QString> keys {
        QStringLiteral("body"),         QStringLiteral("text"),        QStringLiteral("editText"),
        QStringLiteral("message"),      QStringLiteral("name"),        QStringLiteral("position"),
        QStringLiteral("organization"), QStringLiteral("org"),         QStringLiteral("post"),
        QStringLiteral("actor_name"),   QStringLiteral("target_name"), QStringLiteral("avatar"),
        QStringLiteral("filename"),     QStringLiteral("fileName"),    QStringLiteral("aes_key"),
        QStringLiteral("iv"),           QStringLiteral("hmac_key"),
    };
    return keys.contains(key);
}

QVariant redact(const QVariant &value);

QVariantMap redactMap(const QVariantMap &map)
{
    QVariantMap copy;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const bool container = it.value().typeId() == QMetaType::QVariantMap
            || it.value().typeId() == QMetaType::QVariantList;
        copy.insert(it.key(),
                    isRedactedKey(it.key()) && !container ? QVariant(redacted)
                                                          : redact(it.value()));
    }
    return copy;
}

QVariant redact(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return redactMap(value.toMap());
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list;
        for (const QVariant &item : value.toList())
            list.append(redact(item));
        return list;
    }
    return value;
}

} // namespace

void MessageParser::logJsonSecure(const QVariantMap &document, const QString &prefix,
                                  const QString &name)
{
    qCDebug(lcMessageParser).noquote() << name << prefix;
    if (QLoggingCategory::defaultCategory()->isDebugEnabled())
        qDebug().noquote() << logJsonFmt(redactMap(document));
}

} // namespace vorlane
