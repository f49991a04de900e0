#include "program/GlDriverPreload.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <chrono>

#include <GL/glx.h>
#include <X11/Xlib.h>

Q_LOGGING_CATEGORY(lcGlDriverPreload, "GlDriverPreload")

namespace {

// The connection is closed at the latest this long after the start, released or not.
constexpr auto kLongestHold = std::chrono::seconds(60);

} // namespace

GlDriverPreload::GlDriverPreload()
{
    if (worthwhile(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
                   qgetenv("QT_QUICK_BACKEND")))
        m_thread = std::thread([this] { run(); });
}

GlDriverPreload::~GlDriverPreload()
{
    release();
    if (m_thread.joinable())
        m_thread.join();
}

void GlDriverPreload::release()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_releasing = true;
    }
    m_released.notify_all();
}

bool GlDriverPreload::worthwhile(const QByteArray &platform, const QByteArray &display,
                                 const QByteArray &waylandDisplay, const QByteArray &quickBackend)
{
    if (quickBackend == "software")
        return false;
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    return !display.isEmpty() && waylandDisplay.isEmpty();
}

void GlDriverPreload::run()
{
    QElapsedTimer timer;
    timer.start();
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        qCDebug(lcGlDriverPreload) << "run"
                                   << "No X display to load the GL driver on";
        return;
    }
    // Listing the configurations loads the driver and makes its screen.
    int count = 0;
    if (GLXFBConfig *configs = glXGetFBConfigs(display, DefaultScreen(display), &count))
        XFree(configs);
    const qint64 loadMs = timer.elapsed();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_released.wait_for(lock, kLongestHold, [this] { return m_releasing; });
    }
    XCloseDisplay(display);
    qCDebug(lcGlDriverPreload) << "run"
                               << "The GL driver was loaded in" << loadMs << "ms," << count
                               << "configurations";
}
