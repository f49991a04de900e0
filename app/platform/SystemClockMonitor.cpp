#include "app/platform/SystemClockMonitor.h"

#include "app/platform/TimerFdClockNotifier.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSystemClock, "systemclock")

SystemClockMonitor::SystemClockMonitor(QObject *parent)
    : SystemClockMonitor(new TimerFdClockNotifier, parent)
{ }

SystemClockMonitor::SystemClockMonitor(ClockChangeNotifier *notifier, QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDebounceMs);
    connect(&m_timer, &QTimer::timeout, this, &SystemClockMonitor::systemTimeChanged);
    qCDebug(lcSystemClock) << "SystemClockMonitor"
                           << "initialized on Linux";
    notifier->setParent(this);
    connect(notifier, &ClockChangeNotifier::systemTimeChanged, &m_timer,
            qOverload<>(&QTimer::start));
}
