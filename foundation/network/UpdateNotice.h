#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace dwel::network {

// The update notice a server may add to any reply: "X-Latest-Version" and
// "X-Latest-Version-Url" (both needed), "X-Latest-Version-Name" and
// "X-Latest-Version-Requirements" (optional). Names are matched regardless of case,
// values read as UTF-8.
struct UpdateNotice
{
    QString latestBuild;
    QString latestVersion;
    QString url;
    QString platformRequirements;
    // The reply failed and its body is a JSON object whose "result" object has the
    // "errorCode" 104.
    bool required = false;

    static std::optional<UpdateNotice> fromReply(const QMap<QByteArray, QByteArray> &headers,
                                                 bool failed, const QByteArray &body);
};

} // namespace dwel::network
