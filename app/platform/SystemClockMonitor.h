#pragma once

#include <QObject>
#include <QTimer>

class ClockChangeNotifier;

// Tells the application that the system clock was set, once per burst of notices: every notice
// of the notifier (re)starts a single-shot 1000 ms timer, and systemTimeChanged() follows 1000 ms
// after the last notice. Without a notifier given, a TimerFdClockNotifier is made. The notifier
// becomes a child of the monitor. GUI thread.
class SystemClockMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDebounceMs = 1000;

    explicit SystemClockMonitor(QObject *parent = nullptr);
    SystemClockMonitor(ClockChangeNotifier *notifier, QObject *parent);

signals:
    void systemTimeChanged();

private:
    QTimer m_timer;
};
