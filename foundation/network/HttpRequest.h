#pragma once

#include "foundation/network/NetworkRequest.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariant>

class QJsonDocument;

namespace dwel::network {

// An HTTP request and, once answered, its reply. HttpRequestManager reads the request
// side and writes the reply side; see Request for the life cycle.
class HttpRequest : public Request
{
    Q_OBJECT

public:
    // One part of a multipart body. Headers are written in name order; a non-empty
    // body is the part's content, else the file at filePath is streamed.
    struct HttpMultiPart
    {
        QMap<QByteArray, QByteArray> headers;
        QByteArray body;
        QString filePath;
    };

    explicit HttpRequest(QObject *parent = nullptr);

    HttpRequest *setMethod(const QByteArray &method);
    HttpRequest *setUrl(const QUrl &url);
    HttpRequest *setUrlPath(const QString &path);
    HttpRequest *setHeader(const QByteArray &name, const QByteArray &value);
    HttpRequest *setContentType(const QByteArray &contentType);
    // The raw body; the content type is left as it is.
    HttpRequest *setContent(const QByteArray &content);
    // A form body: name=value pairs in key order, every character outside the unreserved
    // set percent-encoded; the content type becomes "application/x-www-form-urlencoded".
    HttpRequest *setContent(const QMap<QString, QVariant> &form);
    // Compact JSON; the content type becomes "application/json".
    HttpRequest *setContent(const QJsonDocument &document);
    // Marks a multipart upload; the content type becomes "multipart/form-data".
    HttpRequest *setUploadFilePath(const QString &path);
    // The response body is appended to this file instead of being kept in memory.
    HttpRequest *setDownloadFilePath(const QString &path);
    HttpRequest *setMultiparts(const QList<HttpMultiPart> &parts);
    HttpRequest *addMultipart(const HttpMultiPart &part);

    QByteArray method() const { return m_method; }
    QUrl url() const { return m_url; }
    // For subclasses that build url from a server address; the manager never reads it.
    QString urlPath() const { return m_urlPath; }
    QMap<QByteArray, QByteArray> headers() const { return m_headers; }
    QByteArray content() const { return m_content; }
    QByteArray contentType() const { return m_contentType; }
    QString uploadFilePath() const { return m_uploadFilePath; }
    QString downloadFilePath() const { return m_downloadFilePath; }
    QList<HttpMultiPart> multiparts() const { return m_multiparts; }

    // Reply side. Header names keep the letter case the server sent; look them up
    // with responseHeader(), which ignores case.
    void setResponseStatusCode(int code);
    void setResponseStatusMessage(const QString &message);
    void setResponseContent(const QByteArray &content);
    void setResponseHeader(const QByteArray &name, const QByteArray &value);
    int responseStatusCode() const { return m_responseStatusCode; }
    QString responseStatusMessage() const { return m_responseStatusMessage; }
    QByteArray responseContent() const { return m_responseContent; }
    QMap<QByteArray, QByteArray> responseHeaders() const { return m_responseHeaders; }
    QByteArray responseHeader(const QByteArray &name) const;

private:
    QByteArray m_method;
    QUrl m_url;
    QString m_urlPath;
    QMap<QByteArray, QByteArray> m_headers;
    QByteArray m_content;
    QByteArray m_contentType;
    QString m_uploadFilePath;
    QString m_downloadFilePath;
    QList<HttpMultiPart> m_multiparts;
    int m_responseStatusCode = 0;
    QString m_responseStatusMessage;
    QByteArray m_responseContent;
    QMap<QByteArray, QByteArray> m_responseHeaders;
};

} // namespace dwel::network
