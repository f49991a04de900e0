#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class AvatarStorage;

namespace vorlane::calls {

// Serves the call page's avatar URLs ("image://avatar/<id>?q=<n>", with "public=true" for the
// public avatar) from the account's avatar store. The store is not owned and outlives the
// handler. GUI thread.
class AvatarUrlHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    // The avatar file a URL names and its content type; an empty path when there is none.
    struct Answer
    {
        QString path;
        QByteArray contentType;
    };

    AvatarUrlHandler(AvatarStorage *avatars, QObject *parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

    static Answer answer(const AvatarStorage &avatars, const QUrl &url);

private:
    AvatarStorage *m_avatars;
};

} // namespace vorlane::calls
