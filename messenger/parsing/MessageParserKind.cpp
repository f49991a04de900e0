// The kind of a chat message, read from its request object: no key names it.
#include "messenger/parsing/MessageParser.h"

#include "messenger/parsing/MessageRequest.h"

namespace vorlane {

// Tests the request's keys in a fixed order, and the first match decides: a non-zero systemType,
// no documents, the first document's file name, then its meta keys. Later documents are not looked
// at.
QString MessageParser::messageType(const QVariantMap &request)
{
    const qint64 systemType = readJsonInt64(request.value(QStringLiteral("systemType")));
    if (systemType != 0)
        return systemType == 1 ? QStringLiteral("screenshot") : QStringLiteral("unknown");
    const auto documents = request.constFind(QStringLiteral("documents"));
    if (documents == request.constEnd())
        return QStringLiteral("text");
    // A "documents" value that is no list becomes an empty one, so it gives "unknown" and not
    // "text".
    const QVariantList entries
        = documents->typeId() == QMetaType::QVariantList ? documents->toList() : QVariantList();
    if (entries.isEmpty())
        return QStringLiteral("unknown");
    const QVariantMap entry = entries.first().toMap();
    const QString fileName = entry.value(QStringLiteral("filename")).toString();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // The ending is compared case-sensitively and before meta is read, so "a.location" is a
    // location even without meta.
    if (dot >= 0 && QStringView(fileName).mid(dot + 1) == u"location")
        return QStringLiteral("location");
    const auto metaValue = entry.constFind(QStringLiteral("meta"));
    if (metaValue == entry.constEnd())
        return QStringLiteral("document");
    const QVariantMap meta = metaValue->toMap();
    if (meta.contains(QStringLiteral("name")))
        return QStringLiteral("contact");
    // The order matters when keys overlap: meta with both "artist" and "voice" is "audio".
    if (meta.contains(QStringLiteral("artist")))
        return QStringLiteral("audio");
    if (meta.contains(QStringLiteral("voice")))
        return QStringLiteral("voice");
    if (meta.contains(QStringLiteral("preview")))
        return meta.contains(QStringLiteral("duration")) ? QStringLiteral("video")
                                                         : QStringLiteral("image");
    return QStringLiteral("unknown");
}

} // namespace vorlane
