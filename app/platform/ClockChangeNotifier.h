#pragma once

#include <QObject>

// A source of "the system clock was set" notices. The notice may come in bursts; the clock
// monitor debounces them. Implementations emit on the thread they live on.
class ClockChangeNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void systemTimeChanged();
};
