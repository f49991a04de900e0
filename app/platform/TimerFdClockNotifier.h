#pragma once

#include "app/platform/ClockChangeNotifier.h"

class QSocketNotifier;

// Linux clock-change notices: a CLOCK_REALTIME timerfd armed far in the future with
// TFD_TIMER_CANCEL_ON_SET, which the kernel cancels (read fails with ECANCELED) whenever the
// clock is set. Each cancellation emits systemTimeChanged() and re-arms the timer. When the timerfd
// cannot be made, a warning is logged and nothing is ever emitted. Lives on the GUI thread.
class TimerFdClockNotifier : public ClockChangeNotifier
{
    Q_OBJECT

public:
    explicit TimerFdClockNotifier(QObject *parent = nullptr);
    ~TimerFdClockNotifier() override;

    bool isWatching() const { return m_fd >= 0; }

private:
    bool arm();
    void onReadable();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
