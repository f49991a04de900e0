/*
 * Turns reply headers into an optional update notice, and consults the body only to decide whether
 * the update is mandatory.
 */
#include "foundation/network/UpdateNotice.h"

#include "foundation/network/HttpHeaders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace dwel::network {

namespace {

constexpr int kUpdateRequiredCode = 104;

bool demandsUpdate(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // No step needs a check: a body that is not JSON gives an empty object, and a missing key or
    // wrong type gives an undefined value or empty object that the next call accepts.
    const QJsonValue code = document.object()
                                .value(QStringLiteral("result"))
                                .toObject()
                                .value(QStringLiteral("errorCode"));
    // A number is required, so 104 and 104.0 match while the string "104" and 104.5 do not.
    return code.isDouble() && code.toDouble() == kUpdateRequiredCode;
}

} // namespace

std::optional<UpdateNotice> UpdateNotice::fromReply(const QMap<QByteArray, QByteArray> &headers,
                                                    bool failed, const QByteArray &body)
{
    if (!hasHeader(headers, "X-Latest-Version") || !hasHeader(headers, "X-Latest-Version-Url"))
        return std::nullopt;
    UpdateNotice notice;
    notice.latestBuild = QString::fromUtf8(headerValue(headers, "X-Latest-Version"));
    notice.latestVersion = QString::fromUtf8(headerValue(headers, "X-Latest-Version-Name"));
    notice.url = QString::fromUtf8(headerValue(headers, "X-Latest-Version-Url"));
    notice.platformRequirements
        = QString::fromUtf8(headerValue(headers, "X-Latest-Version-Requirements"));
    notice.required = failed && demandsUpdate(body);
    return notice;
}

} // namespace dwel::network
