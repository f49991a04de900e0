#pragma once

#include <QNetworkAccessManager>

// The QML engine's network access: documents never load anything over http or https. Text
// from peers that reaches a rich-text item could otherwise make it fetch <img src="http://...">
// and tell a server when the message was read; images the interface shows come from the
// resources, files and the image providers. Such a request fails at once with
// ContentAccessDenied; other schemes (file, qrc, data) pass.
class LocalOnlyNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    using QNetworkAccessManager::QNetworkAccessManager;

    static bool isRefused(const QUrl &url);

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *data) override;
};
