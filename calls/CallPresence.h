#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace vorlane::calls {

class CallContactBook;

// The user at the other end of an answered one-to-one call is there: the contact book hears that
// they were seen when the call is answered, every interval while it lasts and when it ends, so
// that their last-seen time reads as online all through the call (the server's activity poll
// knows nothing of calls, and a call sends no messages). The clock is the corrected one. GUI
// thread; log category "Calls.CallManager", whose calls it follows.
class CallPresence : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 30000;

    explicit CallPresence(std::function<qint64()> clock, QObject *parent = nullptr);

    void setContactBook(CallContactBook *contacts) { m_contacts = contacts; }
    // Tests shorten it; it takes effect from the next call.
    void setInterval(int intervalMs) { m_timer.setInterval(intervalMs); }
    // The user in an answered call with this account now; "" for none (no call, or a group's).
    void follow(const QString &pkHash);
    QString peer() const { return m_peer; }

private:
    void seen();

    std::function<qint64()> m_clock;
    CallContactBook *m_contacts = nullptr;
    QString m_peer;
    QTimer m_timer;
};

} // namespace vorlane::calls
