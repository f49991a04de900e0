/*
 * Holds both halves of an exchange as stored values: what the caller asks for and what the manager
 * later writes back as the reply. Setters return the request itself so that calls can be chained,
 * and none of them checks its input; URL, method and headers are checked when doSend() runs. The
 * form, JSON and upload setters also overwrite the content type, so a setContentType() meant to
 * win has to come after them.
 */
#include "foundation/network/HttpRequest.h"

#include "foundation/network/HttpHeaders.h"

#include <QJsonDocument>

namespace dwel::network {

HttpRequest::HttpRequest(QObject *parent) : Request(parent) { }

HttpRequest *HttpRequest::setMethod(const QByteArray &method)
{
    m_method = method;
    return this;
}

HttpRequest *HttpRequest::setUrl(const QUrl &url)
{
    m_url = url;
    return this;
}

HttpRequest *HttpRequest::setUrlPath(const QString &path)
{
    m_urlPath = path;
    return this;
}

HttpRequest *HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    // Replaces an earlier value only if the name matches byte for byte; Accept and accept are
    // stored as two entries.
    m_headers.insert(name, value);
    return this;
}

HttpRequest *HttpRequest::setContentType(const QByteArray &contentType)
{
    m_contentType = contentType;
    return this;
}

HttpRequest *HttpRequest::setContent(const QByteArray &content)
{
    m_content = content;
    return this;
}

HttpRequest *HttpRequest::setContent(const QMap<QString, QVariant> &form)
{
    QByteArray body;
    for (auto it = form.cbegin(); it != form.cend(); ++it) {
        // The separator precedes each pair but the first: {"a b": "x&y", "c": 1} becomes
        // a%20b=x%26y&c=1, and an empty form gives an empty body.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(it.key()) + '='
            + QUrl::toPercentEncoding(it.value().toString());
    }
    m_content = body;
    m_contentType = QByteArrayLiteral("application/x-www-form-urlencoded");
    return this;
}

HttpRequest *HttpRequest::setContent(const QJsonDocument &document)
{
    m_content = document.toJson(QJsonDocument::Compact);
    m_contentType = QByteArrayLiteral("application/json");
    return this;
}

HttpRequest *HttpRequest::setUploadFilePath(const QString &path)
{
    // sendByMethod() tests only that this path is non-empty; the files it sends are those named in
    // the multiparts.
    m_uploadFilePath = path;
    m_contentType = QByteArrayLiteral("multipart/form-data");
    return this;
}

HttpRequest *HttpRequest::setDownloadFilePath(const QString &path)
{
    m_downloadFilePath = path;
    return this;
}

HttpRequest *HttpRequest::setMultiparts(const QList<HttpMultiPart> &parts)
{
    m_multiparts = parts;
    return this;
}

HttpRequest *HttpRequest::addMultipart(const HttpMultiPart &part)
{
    m_multiparts.append(part);
    return this;
}

void HttpRequest::setResponseStatusCode(int code)
{
    m_responseStatusCode = code;
}

void HttpRequest::setResponseStatusMessage(const QString &message)
{
    m_responseStatusMessage = message;
}

void HttpRequest::setResponseContent(const QByteArray &content)
{
    m_responseContent = content;
}

void HttpRequest::setResponseHeader(const QByteArray &name, const QByteArray &value)
{
    m_responseHeaders.insert(name, value);
}

QByteArray HttpRequest::responseHeader(const QByteArray &name) const
{
    return headerValue(m_responseHeaders, name);
}

} // namespace dwel::network
