/*
 * Guards the step from raw reply bytes to a subclass's fields, so that fromJson() runs only on a
 * body that parsed.
 */
#include "foundation/network/JsonHttpResponse.h"

#include "foundation/network/NetworkLogging.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace dwel::network {

bool JsonHttpResponse::parse(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcNetwork).nospace()
            << "JsonHttpResponse::parse: response body is not JSON: " << error.errorString()
            << " at offset " << error.offset << " of " << body.size() << " bytes";
        return false;
    }
    // fromJson() reports nothing back, so true means valid JSON, not that the expected fields were
    // present.
    fromJson(document);
    return true;
}

} // namespace dwel::network
