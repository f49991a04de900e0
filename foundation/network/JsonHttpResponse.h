#pragma once

#include <QByteArray>

class QJsonDocument;

namespace dwel::network {

// The base of parsed server responses. Subclasses read their fields in fromJson();
// parse() is the checked way in from a raw reply body.
class JsonHttpResponse
{
public:
    virtual ~JsonHttpResponse() = default;

    virtual void fromJson(const QJsonDocument &document) = 0;

    // Parses body as JSON and hands the document to fromJson(). A body that is not JSON
    // is logged with the parser's reason and offset (never the body itself), and false is
    // returned without calling fromJson().
    bool parse(const QByteArray &body);
};

} // namespace dwel::network
