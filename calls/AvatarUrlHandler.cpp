#include "calls/AvatarUrlHandler.h"

#include "attachments/avatars/AvatarStorage.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>

Q_LOGGING_CATEGORY(lcAvatarUrlHandler, "AvatarUrlHandler")

namespace vorlane::calls {

AvatarUrlHandler::AvatarUrlHandler(AvatarStorage *avatars, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_avatars(avatars)
{ }

AvatarUrlHandler::Answer AvatarUrlHandler::answer(const AvatarStorage &avatars, const QUrl &url)
{
    const QString id = url.path(QUrl::FullyDecoded).mid(1);
    const bool isPublic
        = QUrlQuery(url).queryItemValue(QStringLiteral("public")) == QLatin1String("true");
    Answer result;
    // The store re-encodes the id and checks it is one file name of its folder.
    result.path = avatars.getImagePath(id, QSize(), isPublic);
    if (!result.path.isEmpty())
        result.contentType = QMimeDatabase().mimeTypeForFile(result.path).name().toUtf8();
    qCDebug(lcAvatarUrlHandler) << "requestStarted" << id << result.path;
    return result;
}

void AvatarUrlHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const Answer reply = m_avatars ? answer(*m_avatars, job->requestUrl()) : Answer();
    if (reply.path.isEmpty()) {
        qCWarning(lcAvatarUrlHandler) << "requestStarted"
                                      << "Abort request";
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    // The engine reads the device until the job goes; the device goes with it.
    auto *file = new QFile(reply.path, job);
    job->reply(reply.contentType, file);
}

} // namespace vorlane::calls
