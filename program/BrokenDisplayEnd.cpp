#include "program/BrokenDisplayEnd.h"

#include "program/QuitWatchdog.h"

#include <QLoggingCategory>

#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcBrokenDisplayEnd, "brokendisplayend")

namespace {

std::function<void()> g_closeStores;
std::thread::id g_guiThread;
std::atomic<bool> g_installed {false};

bool onGuiThread()
{
    return g_installed && std::this_thread::get_id() == g_guiThread;
}

[[noreturn]] void endOnGuiThread()
{
    g_installed = false;
    g_closeStores();
    ::_exit(EXIT_FAILURE);
}

void endAtExit()
{
    if (onGuiThread())
        endOnGuiThread();
}

int onIoError(Display *)
{
    qCWarning(lcBrokenDisplayEnd) << "The X connection broke";
    if (onGuiThread())
        endOnGuiThread();
    // The GUI thread meets the broken connection in its event loop and ends the process.
    std::this_thread::sleep_for(QuitWatchdog::kBound);
    ::_exit(EXIT_FAILURE);
}

} // namespace

namespace BrokenDisplayEnd {

void install(std::function<void()> closeStores)
{
    g_closeStores = std::move(closeStores);
    g_guiThread = std::this_thread::get_id();
    static const bool registered = std::atexit(endAtExit) == 0;
    if (!registered)
        qCWarning(lcBrokenDisplayEnd) << "install"
                                      << "No exit handler: a broken display leaves the stores open";
    XSetIOErrorHandler(&onIoError);
    g_installed = true;
}

void uninstall()
{
    g_installed = false;
}

} // namespace BrokenDisplayEnd
