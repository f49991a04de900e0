#pragma once

#include <QDBusConnection>
#include <QObject>

// Keeps the display awake while enabled (during calls) through the desktop's
// org.freedesktop.ScreenSaver Inhibit/UnInhibit calls. The calls are asynchronous with a short
// time-out: switching on asks for a cookie, switching off releases the cookie held; a cookie that
// arrives after the switch went off again is released at once. A failed Inhibit logs a warning;
// enabled still reads true and the next switch-off releases nothing. The process-wide instance
// (instance(), the QML singleton) talks to the session bus and is never destroyed. GUI thread.
class SleepManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    static constexpr int kCallTimeoutMs = 3000;

    static SleepManager *instance();

    explicit SleepManager(QObject *parent = nullptr);
    SleepManager(const QDBusConnection &bus, QObject *parent);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    // The cookie of the held inhibition; 0 when none is held.
    uint cookie() const { return m_cookie; }

signals:
    void enabledChanged();
    // An Inhibit or UnInhibit call was answered (or failed); for observers that wait on the bus.
    void inhibitionSettled();

private:
    void inhibit();
    void uninhibit(uint cookie);

    QDBusConnection m_bus;
    bool m_enabled = false;
    bool m_inhibitPending = false;
    uint m_cookie = 0;
};
