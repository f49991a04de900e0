/*
 * The constructor's thread calls sessionBus() once, which makes the connection Qt shares, and logs
 * the time taken; wait() joins that thread.
 */
#include "program/SessionBusWarmUp.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSessionBusWarmUp, "SessionBusWarmUp")

SessionBusWarmUp::SessionBusWarmUp()
    : m_thread([] {
          QElapsedTimer timer;
          timer.start();
          // Qt keeps the connection for the process; this handle only shares it.
          const bool connected = QDBusConnection::sessionBus().isConnected();
          qCDebug(lcSessionBusWarmUp)
              << "run"
              << (connected ? "Connected to the session bus in" : "No session bus, tried for")
              << timer.elapsed() << "ms";
      })
{ }

SessionBusWarmUp::~SessionBusWarmUp()
{
    wait();
}

void SessionBusWarmUp::wait()
{
    // False after the first join, so the destructor can follow an explicit wait(); joining twice
    // would throw.
    if (m_thread.joinable())
        m_thread.join();
}
