/*
 * Turns the parts of a request into one form-data body that the network layer can stream. Each
 * part's headers are checked before they are set, and the first failure abandons the whole body.
 */
#include "foundation/network/MultipartBody.h"

#include "foundation/network/HttpHeaders.h"
#include "foundation/network/NetworkLogging.h"

#include <QFile>
#include <QHttpMultiPart>

#include <memory>

namespace dwel::network {

QHttpMultiPart *buildMultipartBody(const QList<HttpRequest::HttpMultiPart> &parts, QString *failure)
{
    qCDebug(lcHttpRequestManager) << "multipart/form-data";
    // Held by a smart pointer until release(), so an early return deletes the body along with the
    // files already opened for it.
    auto body = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const HttpRequest::HttpMultiPart &entry : parts) {
        QHttpPart part;
        for (auto it = entry.headers.cbegin(); it != entry.headers.cend(); ++it) {
            if (!isValidHeaderName(it.key()) || !isValidHeaderValue(it.value())) {
                *failure = QStringLiteral("Invalid multipart header: ")
                    + QString::fromLatin1(it.key().toPercentEncoding());
                return nullptr;
            }
            part.setRawHeader(it.key(), it.value());
        }
        // Content in memory wins over a file path; with neither, the part is sent with headers
        // only.
        if (!entry.body.isEmpty()) {
            part.setBody(entry.body);
        } else if (!entry.filePath.isEmpty()) {
            auto *file = new QFile(entry.filePath, body.get());
            if (!file->open(QIODevice::ReadOnly)) {
                *failure = QStringLiteral("Failed to open file: ") + entry.filePath;
                return nullptr;
            }
            part.setBodyDevice(file);
        }
        body->append(part);
    }
    return body.release();
}

} // namespace dwel::network
