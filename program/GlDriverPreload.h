#pragma once

#include <QByteArray>

#include <condition_variable>
#include <mutex>
#include <thread>

// On an X display the GL driver (Mesa's llvmpipe included, with its LLVM) is loaded when Qt
// Quick first asks GLX for a configuration, on the GUI thread while the main window is made:
// tens of milliseconds of dynamic loading and, with llvmpipe on an AMD processor, a pass that
// pins the thread to every core in turn. Started first thing, a thread of its own does that on
// a display connection of its own while the GUI thread sets up; Qt's connection then finds the
// driver loaded. The thread keeps its connection, and so the driver, until release().
class GlDriverPreload
{
public:
    GlDriverPreload();
    // Releases the thread and waits for it.
    ~GlDriverPreload();

    // Once the windows draw with their own GL: the thread closes its connection and ends,
    // writing how long the driver took to load.
    void release();

    // Whether a program in this environment draws through GLX on an X display: the platform
    // asked for is xcb, or none is asked for and an X display is there without a Wayland one;
    // Qt Quick is not asked for its software renderer.
    static bool worthwhile(const QByteArray &platform, const QByteArray &display,
                           const QByteArray &waylandDisplay, const QByteArray &quickBackend);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_releasing = false;
    std::thread m_thread;
};
