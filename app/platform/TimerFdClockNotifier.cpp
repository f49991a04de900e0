#include "app/platform/TimerFdClockNotifier.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

Q_LOGGING_CATEGORY(lcTimerFdClock, "systemclock.timerfd")

TimerFdClockNotifier::TimerFdClockNotifier(QObject *parent) : ClockChangeNotifier(parent)
{
    m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0 || !arm()) {
        qCWarning(lcTimerFdClock) << "TimerFdClockNotifier"
                                  << "cannot watch the clock:" << std::strerror(errno);
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TimerFdClockNotifier::onReadable);
}

TimerFdClockNotifier::~TimerFdClockNotifier()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TimerFdClockNotifier::arm()
{
    // The expiry lies in the 23rd century; only a clock set ends the wait.
    itimerspec spec {};
    spec.it_value.tv_sec = time_t(1) << 33;
    return ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr)
        == 0;
}

void TimerFdClockNotifier::onReadable()
{
    std::uint64_t expirations = 0;
    const ssize_t result = ::read(m_fd, &expirations, sizeof expirations);
    if (result < 0 && errno == ECANCELED) {
        arm();
        emit systemTimeChanged();
        return;
    }
    // Anything else (a spurious wake-up, an expiry) needs only a fresh arming.
    arm();
}
