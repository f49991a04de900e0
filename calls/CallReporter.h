#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class DatabaseManager;

namespace vorlane {
class NetworkManager;
}

namespace vorlane::calls {

// The reports of the one-to-one calls placed from this device: stored in "call_reports" when
// the server opens the session, stamped at the moments of the call and posted to the server at
// its end. A report stays stored until the server takes it ("success") or refuses it (HTTP
// 400); the others go out again with checkUnsentCallReports(). Calls received here and group
// calls have no report, so their stamps change nothing. Neither the database nor the network
// manager is owned; while one is gone the operations that need it do nothing. GUI thread.
class CallReporter : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    CallReporter(DatabaseManager *db, vorlane::NetworkManager *net, QObject *parent = nullptr);

    // Every time of a report comes from clock (the server-corrected one); the system time
    // until one is set.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void persistCallReport(const QString &callId, const QString &receiver);
    void setConnectedTime(const QString &callId);
    void setAnswerTime(const QString &callId);
    void setEndTime(const QString &callId);
    void sendCallReport(const QString &callId);
    // Completes and sends every stored report, except those of runningCallIds: a call still
    // running gets its real end time when it ends.
    void checkUnsentCallReports(const QSet<QString> &runningCallIds = {});

    // "yyyy-MM-dd HH:mm:ss.zzz" in UTC; empty for 0.
    static QString timeText(qint64 msecs);

private:
    qint64 now() const;
    qint64 nextReportId(qint64 now);

    QPointer<DatabaseManager> m_db;
    QPointer<vorlane::NetworkManager> m_net;
    Clock m_clock;
    qint64 m_lastReportId = 0;
};

} // namespace vorlane::calls
