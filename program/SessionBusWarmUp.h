#pragma once

#include <thread>

// Connecting to the session bus takes a few milliseconds on a desktop and tens of them where
// libdbus has to start a bus first (no DBUS_SESSION_BUS_ADDRESS: dbus-launch and a dbus-daemon
// of its own). The start's first user of the bus, the notifications, would wait for that on the
// GUI thread before the main window is made. Started once the application object stands, a
// thread of its own makes the connection while the GUI thread goes on; the later sessionBus()
// calls find it made, or wait only for the rest of it.
class SessionBusWarmUp
{
public:
    SessionBusWarmUp();
    // Waits for the thread.
    ~SessionBusWarmUp();

    // Returns once the connection is made or has failed.
    void wait();

private:
    std::thread m_thread;
};
