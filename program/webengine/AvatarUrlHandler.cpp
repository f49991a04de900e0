#include "program/webengine/AvatarUrlHandler.h"

#include <QFile>
#include <QLoggingCategory>
#include <QWebEngineUrlRequestJob>

Q_LOGGING_CATEGORY(lcAvatarUrlHandler, "AvatarUrlHandler")

namespace vorlane::calls {

AvatarUrlHandler::AvatarUrlHandler(std::function<AvatarUrlFile(const QUrl &)> lookup,
                                   QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_lookup(std::move(lookup))
{ }

void AvatarUrlHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const AvatarUrlFile file = m_lookup(job->requestUrl());
    if (file.path.isEmpty()) {
        qCWarning(lcAvatarUrlHandler) << "requestStarted"
                                      << "Abort request";
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    // The engine reads the device until the job goes; the device goes with it.
    auto *device = new QFile(file.path, job);
    job->reply(file.contentType, device);
}

} // namespace vorlane::calls
