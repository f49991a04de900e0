#pragma once

#include "api/Request.h"
#include "api/Response.h"

namespace vorlane::network {

// POST /api/call/report: one finished call. Times are UTC "yyyy-MM-dd HH:mm:ss.zzz"; an empty
// end, connected or answer time leaves its key out.
class PostCallReportRequest : public vorlane::Request
{
    Q_OBJECT
public:
    PostCallReportRequest(const QString &callId, const QString &receiver, const QString &startTime,
                          const QString &endTime, const QString &connectedTime,
                          const QString &answerTime, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_callId;
    QString m_receiver;
    QString m_startTime;
    QString m_endTime;
    QString m_connectedTime;
    QString m_answerTime;
};

class PostCallReportResponse : public vorlane::Response
{
public:
    // "success" when the server took the report.
    QString resultString() const;
};

} // namespace vorlane::network
