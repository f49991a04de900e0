/*
 * Sorts the end of a post by the request's last recorded error or, when there is none, by the
 * error code in the answer. On both paths the code for a lost session is told apart from a plain
 * refusal.
 */
#include "messenger/messages/PostOutcome.h"

#include "api/Response.h"
#include "foundation/network/NetworkRequest.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vorlane::PostOutcomes {

namespace {

constexpr int kForbidden = 403;
// The error code of a refused post that means the session is gone: log in again.
constexpr int kLoginAgainCode = 1102;

int errorCodeOfBody(const QByteArray &body)
{
    // Qt yields empty values for a body that is no JSON or lacks these keys, so the result is then
    // 0 and a 403 counts as Refused.
    return QJsonDocument::fromJson(body)
        .object()
        .value(QStringLiteral("result"))
        .toObject()
        .value(QStringLiteral("errorCode"))
        .toInt();
}

bool isServerTrouble(int code)
{
    return code >= 500 && code < 600;
}

} // namespace

PostOutcome of(const dwel::network::Request *request, const QByteArray &body,
               const Response &response)
{
    if (!request->errors().isEmpty()) {
        if (request->errors().constLast().code != kForbidden)
            return PostOutcome::Retry;
        return errorCodeOfBody(body) == kLoginAgainCode ? PostOutcome::LogInAgain
                                                        : PostOutcome::Refused;
    }
    const int errorCode = response.errorCode();
    if (!response.isError())
        return PostOutcome::Accepted;
    if (errorCode == 0)
        return PostOutcome::Retry; // an answer without its result: nothing was said
    if (errorCode == kLoginAgainCode)
        return PostOutcome::LogInAgain;
    // For example, 503 gives Retry, while 404 or 1200 gives Refused.
    return isServerTrouble(errorCode) ? PostOutcome::Retry : PostOutcome::Refused;
}

} // namespace vorlane::PostOutcomes
