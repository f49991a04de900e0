#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class AvatarStorage;

namespace vorlane::calls {

// The avatar file a call page's avatar URL names ("image://avatar/<id>?q=<n>", with
// "public=true" for the public avatar) and its content type; an empty path when there is none.
// The web engine's handler of the "image" scheme answers with it.
struct AvatarUrlFile
{
    QString path;
    QByteArray contentType;
};

AvatarUrlFile avatarUrlFile(const AvatarStorage &avatars, const QUrl &url);

} // namespace vorlane::calls
