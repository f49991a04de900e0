#include "program/BrokenDisplayEnd.h"

#include "program/QuitWatchdog.h"

#include <QLoggingCategory>
#include <QString>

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
QtMessageHandler g_previousHandler = nullptr;

// What Qt's xcb plugin writes on the GUI thread right before its exit(1).
const QLatin1String kConnectionBroke("The X11 connection broke");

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

// Qt calls exit() right after this warning. The exit handlers run last registered first, and
// those of the static objects made since install (the network library's among them) would
// destroy what the program's other threads still use before the stores are closed: registered
// again now, ours runs first. Outside the message handler, so the end's lines reach the log.
void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    if (type == QtWarningMsg && onGuiThread() && message.startsWith(kConnectionBroke))
        std::atexit(endAtExit);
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
    g_previousHandler = qInstallMessageHandler(&onMessage);
    g_installed = true;
}

void uninstall()
{
    if (!g_installed)
        return;
    g_installed = false;
    // A handler put in place after ours stays.
    const QtMessageHandler replaced = qInstallMessageHandler(g_previousHandler);
    if (replaced != &onMessage)
        qInstallMessageHandler(replaced);
}

} // namespace BrokenDisplayEnd
