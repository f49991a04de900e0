#include "api/requests/CallReportRequests.h"

#include "api/requests/OptionalKeys.h"

#include <QJsonObject>

namespace vorlane::network {

PostCallReportRequest::PostCallReportRequest(const QString &callId, const QString &receiver,
                                             const QString &startTime, const QString &endTime,
                                             const QString &connectedTime,
                                             const QString &answerTime, QObject *parent)
    : vorlane::Request(parent), m_callId(callId), m_receiver(receiver), m_startTime(startTime),
      m_endTime(endTime), m_connectedTime(connectedTime), m_answerTime(answerTime)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(QStringLiteral("/api/call/report"));
}

QJsonDocument PostCallReportRequest::toJson() const
{
    QJsonObject object {
        {QStringLiteral("call_id"), m_callId},
        {QStringLiteral("receiver"), m_receiver},
        {QStringLiteral("start_time"), m_startTime},
    };
    OptionalKeys::insertNonEmpty(object,
                                 {
                                     {QStringLiteral("end_time"), m_endTime},
                                     {QStringLiteral("connected_time"), m_connectedTime},
                                     {QStringLiteral("answer_time"), m_answerTime},
                                 });
    return QJsonDocument(object);
}

QString PostCallReportResponse::resultString() const
{
    return decryptedResult(QStringLiteral("result")).toString();
}

} // namespace vorlane::network
