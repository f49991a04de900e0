#include "calls/AvatarUrlFile.h"

#include "attachments/avatars/AvatarStorage.h"

#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QUrlQuery>

// The lines of the web engine's avatar requests, whose handler is in the web engine module.
Q_LOGGING_CATEGORY(lcAvatarUrlFile, "AvatarUrlHandler")

namespace vorlane::calls {

AvatarUrlFile avatarUrlFile(const AvatarStorage &avatars, const QUrl &url)
{
    const QString id = url.path(QUrl::FullyDecoded).mid(1);
    const bool isPublic
        = QUrlQuery(url).queryItemValue(QStringLiteral("public")) == QLatin1String("true");
    AvatarUrlFile result;
    // The store re-encodes the id and checks it is one file name of its folder.
    result.path = avatars.getImagePath(id, QSize(), isPublic);
    if (!result.path.isEmpty())
        result.contentType = QMimeDatabase().mimeTypeForFile(result.path).name().toUtf8();
    qCDebug(lcAvatarUrlFile) << "requestStarted" << id << result.path;
    return result;
}

} // namespace vorlane::calls
