#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct _XDisplay;

// On an X display the GL driver (Mesa's llvmpipe included, with its LLVM) is loaded when Qt
// Quick first asks GLX for a configuration, on the GUI thread while the main window is made:
// tens of milliseconds of dynamic loading and, with llvmpipe on an AMD processor, a pass that
// pins the thread to every core in turn. Started first thing, a thread of its own does that on
// a display connection of its own while the GUI thread sets up; Qt's connection then finds the
// driver loaded. The thread keeps its connection, and so the driver, until release().
//
// Two more parts of the window's start run there as well. The driver makes a screen per display
// connection: given Qt's connection (useQtDisplay()), the thread makes its screen too. And
// before it picks its render loop Qt makes a GL context on the GUI thread only to read the
// driver's names and decide whether GL may draw on a thread of its own; the thread reads the
// same names from a context of its own, and where they settle that question the same way
// (threadedGlKnownSafe()), settleBeforeWindow() lets Qt skip its context.
//
// Mesa's one driver file (every Mesa driver, llvmpipe, radeonsi or iris, is that file) and the
// LLVM it links are opened with each symbol looked up across the whole program: for each of
// LLVM's 19,000 symbol relocations, the hundred libraries loaded at start are searched before
// LLVM's own definitions. The thread opens that file first with RTLD_DEEPBIND, so that the
// driver and the libraries it brings look in their own dependencies first (where
// bindsDriverLocally() allows it): the load takes about half as long, and so does the hold of
// the dynamic loader's lock, which every other thread's dlopen waits for. GLX's own dlopen then
// finds the file open.
class GlDriverPreload
{
public:
    // What a GL context of the driver names itself.
    struct DriverNames
    {
        QByteArray glxVendor; // the GLX client library's vendor
        QByteArray vendor;
        QByteArray renderer;
        QByteArray version;
    };

    // Starts the thread where the windows draw through GLX on an X display (SceneGraphChoice).
    explicit GlDriverPreload(bool drawsThroughGlx);
    // Releases the thread and waits for it.
    ~GlDriverPreload();

    // Qt's display connection, once the application object has made it: the thread makes the
    // driver's screen for it after its own work.
    void useQtDisplay(_XDisplay *display);

    // Before the first window: waits at most `timeout` for the thread's work on both
    // connections and, when the driver's names show that Qt's own check would let GL draw on
    // the render thread, marks that check as done. Returns whether it did.
    bool settleBeforeWindow(std::chrono::milliseconds timeout);

    // Once the first window is made: the mark leaves the environment again (StartEnvironment).
    void windowMade();

    // Once the windows draw with their own GL: the thread closes its connection and ends,
    // writing how long the driver took to load. Returns once the thread no longer uses Qt's
    // connection, so call it before the application object goes.
    void release();

    // Whether Qt 6.4's xcb GLX check (CopiedRules.h) would allow GL on a thread for a driver of
    // these names: not a Chromium renderer nor a nouveau vendor, and Mesa from version 10 on.
    // Anything it does not know for sure (no names, the ATI client library, whose check Qt makes
    // on a window) is left to Qt.
    static bool threadedGlKnownSafe(const DriverNames &names);

    // Whether the thread opens the driver's file itself, bound to its own libraries: not where a
    // preloaded library (LD_PRELOAD: a heap profiler, a sanitizer's runtime) must see the driver's
    // calls, nor where the GLX vendor is not Mesa (glvnd told to use another, the X server's
    // NVIDIA GLX).
    static bool bindsDriverLocally(const QByteArray &preload, const QByteArray &glvndVendor,
                                   bool nvidiaGlx);

    // The file Mesa loads its drivers from: as Mesa looks for it, in the first folder of
    // driversPath (LIBGL_DRIVERS_PATH) holding it, else in the "dri" folder beside the GLX
    // library; empty where there is none.
    static QString driverFile(const QByteArray &driversPath, const QString &glxLibraryFolder);

private:
    void run();
    void finishOwnWork(bool namesRead, const DriverNames &names);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_releasing = false;
    bool m_ownWorkDone = false;
    bool m_namesRead = false;
    DriverNames m_names;
    _XDisplay *m_qtDisplay = nullptr;
    bool m_qtDisplayDone = false;
    bool m_qtDisplayBusy = false;
    // Whether Qt's check may be skipped in this environment at all (nobody set its variables, and
    // the running Qt's check is the one threadedGlKnownSafe() copies).
    bool m_mayMarkChecked = false;
    std::thread m_thread;
};
