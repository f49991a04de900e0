/*
 * Keeps a stored row for each placed call and takes it through its life: persistCallReport()
 * creates it, the setters look it up by call id, stamp it and store it back, and setEndTime() also
 * posts it. No report is kept in a member between these steps, so the database is the shared
 * state. The reply to the post decides in a callback whether the row is removed; what remains is
 * picked up by checkUnsentCallReports(), which goes through the same sendCallReport().
 */
#include "calls/CallReporter.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/CallReportRequests.h"
#include "calls/CallsLogging.h"
#include "calls/LogRedaction.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/callreport.qpb.h"

#include <QDateTime>
#include <QJsonDocument>

using dwel::persistor::QProtobufPersistObject;

namespace vorlane::calls {

namespace {

// A stored report and the object that persists it.
struct StoredReport
{
    dwel::persistor::PersistableObjectPtr object;
    QSharedPointer<Proto::CallReport> report;

    explicit operator bool() const { return !report.isNull(); }
    Proto::CallReport *operator->() const { return report.data(); }
};

StoredReport storedReport(DatabaseManager *db, const QString &callId)
{
    StoredReport stored;
    stored.object = db->wcallReports()->loadByUnique(QStringLiteral("callId"), callId);
    stored.report = QProtobufPersistObject::cast<Proto::CallReport>(stored.object);
    return stored;
}

} // namespace

CallReporter::CallReporter(DatabaseManager *db, vorlane::NetworkManager *net, QObject *parent)
    : QObject(parent), m_db(db), m_net(net)
{ }

qint64 CallReporter::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

// Gives the larger of now and the last id plus one, then counts on to a number no stored report
// has. With now at 1000 and the last id also 1000 it tries 1001, and gives 1002 if 1001 is stored.
qint64 CallReporter::nextReportId(qint64 now)
{
    // Two calls placed in the same millisecond (or a clock that stepped back) must not share
    // the id, or the second report would overwrite the first.
    qint64 id = qMax(now, m_lastReportId + 1);
    // m_lastReportId starts at 0 in each new object, so only this lookup notices ids stored
    // through an earlier one.
    while (m_db->wcallReports()->loadById(id))
        ++id;
    m_lastReportId = id;
    return id;
}

QString CallReporter::timeText(qint64 msecs)
{
    // 0 marks a moment that never came, as with the answer time of an unanswered call; without
    // this check it would be sent as the first instant of 1970.
    if (msecs == 0)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

void CallReporter::persistCallReport(const QString &callId, const QString &receiver)
{
    qCDebug(lcCallReporter) << "persistCallReport" << LogRedaction::tag(callId) << receiver;
    if (!m_db)
        return;
    Proto::CallReport report;
    // Read once, so that the start time stays the true moment even when the id had to move past
    // it.
    const qint64 start = now();
    report.setCallReportId(nextReportId(start));
    report.setCallId(callId);
    report.setReceiver(receiver);
    report.setStartTime(start);
    m_db->wcallReports()->persist({QProtobufPersistObject::create(report)}, -1);
}

void CallReporter::setConnectedTime(const QString &callId)
{
    qCDebug(lcCallReporter) << "setConnectedTime" << LogRedaction::tag(callId);
    if (!m_db)
        return;
    const auto report = storedReport(m_db, callId);
    if (!report || report->connectedTime() != 0)
        return;
    report->setConnectedTime(now());
    m_db->wcallReports()->persist({report.object}, -1);
}

void CallReporter::setAnswerTime(const QString &callId)
{
    qCDebug(lcCallReporter) << "setAnswerTime" << LogRedaction::tag(callId);
    if (!m_db)
        return;
    const auto report = storedReport(m_db, callId);
    if (!report || report->answerTime() != 0)
        return;
    report->setAnswerTime(now());
    m_db->wcallReports()->persist({report.object}, -1);
}

void CallReporter::setEndTime(const QString &callId)
{
    qCDebug(lcCallReporter) << "setEndTime" << LogRedaction::tag(callId);
    if (!m_db)
        return;
    const auto report = storedReport(m_db, callId);
    if (!report)
        return;
    // Unlike the other two stamps there is no check for an earlier value: the latest call sets the
    // end time.
    report->setEndTime(now());
    m_db->wcallReports()->persist({report.object}, -1);
    sendCallReport(callId);
}

void CallReporter::sendCallReport(const QString &callId)
{
    qCDebug(lcCallReporter) << "sendCallReport" << LogRedaction::tag(callId);
    if (!m_db || !m_net)
        return;
    const auto report = storedReport(m_db, callId);
    if (!report)
        return;
    auto *request = new vorlane::network::PostCallReportRequest(
        report->callId(), report->receiver(), timeText(report->startTime()),
        timeText(report->endTime()), timeText(report->connectedTime()),
        timeText(report->answerTime()));
    qCDebug(lcCallReporter) << "sendCallReport"
                            << "times:" << timeText(report->startTime())
                            << timeText(report->endTime()) << timeText(report->connectedTime())
                            << timeText(report->answerTime());
    // One attempt: an unsent report goes out again at the next finished connection.
    request->setMaxAttempts(1);
    QPointer<CallReporter> self(this);
    // Runs when the request is finished, by when this object, the database or the network manager
    // may be gone; the captured object lets the row be removed without another lookup.
    request->onFinished([self, request, object = report.object] {
        if (!self || !self->m_db || !self->m_net)
            return;
        const auto errors = request->errors();
        if (!errors.isEmpty()) {
            const int code = errors.last().code;
            qCWarning(lcCallReporter)
                << "operator()"
                << "PostCallReportRequest failed" << request->errorString(false) << code;
            if (code == 400)
                self->m_db->wcallReports()->remove({object});
            return;
        }
        vorlane::network::PostCallReportResponse response;
        response.fromJson(self->m_net->api()->getJsonResponse(request, true));
        qCDebug(lcCallReporter) << "operator()"
                                << "PostCallReportResponse" << response.resultString();
        // A reply without an error is not enough: with any other result the report stays stored.
        if (response.resultString() == QLatin1String("success"))
            self->m_db->wcallReports()->remove({object});
    });
    m_net->send(request, false);
}

void CallReporter::checkUnsentCallReports(const QSet<QString> &runningCallIds)
{
    qCDebug(lcCallReporter) << "checkUnsentCallReports";
    if (!m_db)
        return;
    dwel::persistor::Persistor::ObjectPtrVector finished;
    QStringList callIds;
    for (const auto &object : m_db->wcallReports()->load()) {
        const auto report = QProtobufPersistObject::cast<Proto::CallReport>(object);
        // Skipped reports stay as they are. For the rest an end time of 0 is filled in: with start
        // 100, connected 140 and answer 0 it becomes 140, and with only the start set it becomes
        // 100.
        if (!report || runningCallIds.contains(report->callId()))
            continue;
        // Left by a run that ended during the call: its last known moment is the best end.
        if (report->endTime() == 0)
            report->setEndTime(
                qMax(report->startTime(), qMax(report->connectedTime(), report->answerTime())));
        finished.append(object);
        callIds.append(report->callId());
    }
    // Stored before any send, because sendCallReport() reads each report from the database again
    // and would otherwise post an empty end time.
    m_db->wcallReports()->persist(finished, -1);
    for (const QString &callId : callIds)
        sendCallReport(callId);
}

} // namespace vorlane::calls
