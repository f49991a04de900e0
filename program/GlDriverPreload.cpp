/*
 * Loads the GL driver on a thread of its own and hands the outcome over through fields under one
 * mutex and one condition variable. run() binds the driver's file, lists configurations, reads the
 * driver's names and publishes them with finishOwnWork(); it then lists configurations on Qt's
 * connection, if useQtDisplay() has given one, and waits for release(). settleBeforeWindow()
 * judges the names and may set the mark in the environment, which windowMade() takes back. The
 * calls come in that order: constructor, useQtDisplay(), settleBeforeWindow(), windowMade(),
 * release().
 */
#include "program/GlDriverPreload.h"

#include "program/SceneGraphChoice.h"
#include "program/StartEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <dlfcn.h>
#include <link.h>

#include <GL/glx.h>
#include <X11/Xlib.h>

Q_LOGGING_CATEGORY(lcGlDriverPreload, "GlDriverPreload")

namespace {

// The connection is closed at the latest this long after the start, released or not.
constexpr auto kLongestHold = std::chrono::seconds(60);

// A sanitizer's runtime replaces the allocator for the whole program: a library bound to its own
// dependencies first would allocate past it.
#if defined(VORLANE_SANITIZED)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr char kDriverFileName[] = "swrast_dri.so";

// The folder of the GLX library the program links (glvnd's), which Mesa's drivers' folder is in.
QString glxLibraryFolder()
{
    // RTLD_NOLOAD only finds a library that is already in the process. The handle still counts as
    // a reference, which dlclose() gives back.
    void *handle = ::dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return {};
    link_map *map = nullptr;
    QString folder;
    // The name belongs to the link map, so the folder is worked out before dlclose().
    // canonicalPath() resolves links and leaves out the file name.
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        folder = QFileInfo(QFile::decodeName(map->l_name)).canonicalPath();
    ::dlclose(handle);
    return folder;
}

// Opens Mesa's driver file bound to its own libraries before GLX opens it; the handle is kept
// for the life of the program, as GLX keeps its own.
void bindDriverLocally(Display *display)
{
    const bool nvidiaGlx = SceneGraphChoice::queryGpuExtensions(display).nvidiaGlx;
    if (kSanitized
        || !GlDriverPreload::bindsDriverLocally(qgetenv("LD_PRELOAD"),
                                                qgetenv("__GLX_VENDOR_LIBRARY_NAME"), nvidiaGlx))
        return;
    const QString file
        = GlDriverPreload::driverFile(qgetenv("LIBGL_DRIVERS_PATH"), glxLibraryFolder());
    if (file.isEmpty())
        return;
    QElapsedTimer timer;
    timer.start();
    // RTLD_NOW resolves the symbols here, on this thread, not at their first use. A failure costs
    // only the gain: GLX still opens the driver itself when run() lists the configurations.
    if (!::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_GLOBAL | RTLD_DEEPBIND)) {
        qCDebug(lcGlDriverPreload) << "bindDriverLocally"
                                   << "The driver's file did not open:" << ::dlerror();
        return;
    }
    qCDebug(lcGlDriverPreload) << "bindDriverLocally"
                               << "The driver's file was opened bound to its own libraries in"
                               << timer.elapsed() << "ms:" << file;
}

// Reads the names from a context current on a 1x1 pixel buffer, as Qt's check does.
bool readDriverNames(Display *display, GlDriverPreload::DriverNames *names)
{
    using GetString = const GLubyte *(*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(
        glXGetProcAddress(reinterpret_cast<const GLubyte *>("glGetString")));
    const int configAttributes[]
        = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig *configs
        = glXChooseFBConfig(display, DefaultScreen(display), configAttributes, &count);
    if (!getString || !configs || count == 0) {
        if (configs)
            XFree(configs);
        return false;
    }
    const int bufferAttributes[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    const GLXPbuffer buffer = glXCreatePbuffer(display, configs[0], bufferAttributes);
    const GLXContext context
        = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    bool read = false;
    if (buffer && context && glXMakeContextCurrent(display, buffer, buffer, context)) {
        // QByteArray copies the text while the context is current. A null from glGetString becomes
        // an empty array, and threadedGlKnownSafe() turns down an empty vendor or renderer.
        const auto text = [&](GLenum name) {
            return QByteArray(reinterpret_cast<const char *>(getString(name)));
        };
        names->vendor = text(GL_VENDOR);
        names->renderer = text(GL_RENDERER);
        names->version = text(GL_VERSION);
        names->glxVendor = glXGetClientString(display, GLX_VENDOR);
        read = true;
        // GLX puts off destroying a context that is still current, so the thread lets go of it
        // first.
        glXMakeContextCurrent(display, None, None, nullptr);
    }
    // Context and buffer are tested one by one, since either may have failed while the other was
    // made.
    if (context)
        glXDestroyContext(display, context);
    if (buffer)
        glXDestroyPbuffer(display, buffer);
    XFree(configs);
    return read;
}

} // namespace

GlDriverPreload::GlDriverPreload(bool drawsThroughGlx)
{
    // m_thread then stays unjoinable: settleBeforeWindow() returns false at once, and release()
    // has nothing to wait for.
    if (!drawsThroughGlx)
        return;
    // The start's environment holds the mark where it may be set; made without it, the preload
    // sets it up as the start would.
    if (!StartEnvironment::holdsGlCheckSkip()) {
        if (const auto skip = StartEnvironment::glCheckSkip(
                StartEnvironment::Input::current(false, drawsThroughGlx)))
            StartEnvironment::apply({*skip});
    }
    m_mayMarkChecked = StartEnvironment::holdsGlCheckSkip();
    // Started last, when the members run() uses are built and m_mayMarkChecked has its value.
    m_thread = std::thread([this] { run(); });
}

GlDriverPreload::~GlDriverPreload()
{
    // Without this, join() would sit through the timed waits in run() until they run out.
    release();
    if (m_thread.joinable())
        m_thread.join();
}

void GlDriverPreload::useQtDisplay(_XDisplay *display)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_qtDisplay = display;
        // A null display leaves nothing to wait for, so it counts as done at once.
        m_qtDisplayDone = !display;
    }
    m_changed.notify_all();
}

bool GlDriverPreload::settleBeforeWindow(std::chrono::milliseconds timeout)
{
    if (!m_thread.joinable())
        return false;
    QElapsedTimer waited;
    waited.start();
    std::unique_lock<std::mutex> lock(m_mutex);
    // m_releasing is part of the condition because run() passes over Qt's connection once
    // release() was called; m_qtDisplayDone would then never come, and the wait would last until
    // its timeout.
    const bool settled = m_changed.wait_for(lock, timeout, [this] {
        return m_ownWorkDone && (!m_qtDisplay || m_qtDisplayDone || m_releasing);
    });
    // After a timeout the names are not looked at, and the check stays with Qt.
    const bool skip = settled && m_mayMarkChecked && m_namesRead && threadedGlKnownSafe(m_names);
    if (skip)
        StartEnvironment::switchOnGlCheckSkip();
    qCDebug(lcGlDriverPreload) << "settleBeforeWindow"
                               << (settled ? "The driver is ready" : "The driver is not ready yet")
                               << "after" << waited.elapsed() << "ms" << m_names.renderer
                               << m_names.version
                               << (skip ? "Qt's GL thread check is skipped"
                                        : "Qt checks GL itself");
    return skip;
}

void GlDriverPreload::windowMade()
{
    // Qt reads the variable once, at its first check; the processes this one starts make
    // their own.
    StartEnvironment::withdrawGlCheckSkip();
}

// Ends both waits in run() but does not join: the thread may still be closing its own connection
// when this returns.
void GlDriverPreload::release()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_releasing = true;
    m_changed.notify_all();
    // Qt's connection ends with the application object: the thread is done with it first.
    m_changed.wait(lock, [this] { return !m_qtDisplayBusy; });
}

bool GlDriverPreload::bindsDriverLocally(const QByteArray &preload, const QByteArray &glvndVendor,
                                         bool nvidiaGlx)
{
    // An LD_PRELOAD of blanks alone counts as unset.
    if (!preload.trimmed().isEmpty() || nvidiaGlx)
        return false;
    // An empty vendor or exactly "mesa" gives true; another name, such as "nvidia", gives false.
    return glvndVendor.isEmpty() || glvndVendor == "mesa";
}

QString GlDriverPreload::driverFile(const QByteArray &driversPath, const QString &glxLibraryFolder)
{
    const QString name = QString::fromLatin1(kDriverFileName);
    if (!driversPath.isEmpty()) {
        // "/a::/b" splits into "/a", "" and "/b". The empty part is skipped, since QDir takes an
        // empty path for the current folder.
        for (const QByteArray &folder : driversPath.split(':')) {
            const QString file = QDir(QFile::decodeName(folder)).filePath(name);
            if (!folder.isEmpty() && QFileInfo::exists(file))
                return file;
        }
        // A path that is set but holds no driver ends the search; the folder beside the GLX
        // library is not tried.
        return {};
    }
    if (glxLibraryFolder.isEmpty())
        return {};
    const QString file = QDir(glxLibraryFolder).filePath(QStringLiteral("dri/") + name);
    return QFileInfo::exists(file) ? file : QString();
}

bool GlDriverPreload::threadedGlKnownSafe(const DriverNames &names)
{
    if (names.glxVendor.isEmpty() || names.renderer.isEmpty() || names.vendor.isEmpty())
        return false;
    if (names.glxVendor == "ATI")
        return false;
    if (names.renderer.contains("Chromium") || names.vendor.contains("nouveau"))
        return false;
    // The version counts only for Mesa's client library; with another one, the names that got this
    // far are enough.
    if (!names.glxVendor.contains("Mesa Project"))
        return true;
    // "4.5 (Compatibility Profile) Mesa 22.3.6" captures 22 and passes, "3.0 Mesa 9.2.1" captures
    // 9 and does not. A text without a match is turned down too.
    static const QRegularExpression mesaVersion(QStringLiteral("Mesa (\\d+)"));
    const QRegularExpressionMatch match = mesaVersion.match(QString::fromLatin1(names.version));
    return match.hasMatch() && match.captured(1).toInt() >= 10;
}

// The three fields change under one lock, so settleBeforeWindow() cannot see the work done and the
// names still missing. run() calls this on its failure path as well, or that wait would last its
// full timeout.
void GlDriverPreload::finishOwnWork(bool namesRead, const DriverNames &names)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ownWorkDone = true;
        m_namesRead = namesRead;
        m_names = names;
    }
    m_changed.notify_all();
}

void GlDriverPreload::run()
{
    QElapsedTimer timer;
    timer.start();
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        finishOwnWork(false, {});
        qCDebug(lcGlDriverPreload) << "run"
                                   << "No X display to load the GL driver on";
        return;
    }
    // Comes before glXGetFBConfigs(), which has GLX open the driver: a file already loaded keeps
    // the symbol binding of its first opening.
    bindDriverLocally(display);
    // Listing the configurations loads the driver and makes its screen.
    int count = 0;
    if (GLXFBConfig *configs = glXGetFBConfigs(display, DefaultScreen(display), &count))
        XFree(configs);
    const qint64 loadMs = timer.elapsed();
    DriverNames names;
    const bool namesRead = count > 0 && readDriverNames(display, &names);
    finishOwnWork(namesRead, names);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, kLongestHold, [this] { return m_releasing || m_qtDisplay; });
        if (m_qtDisplay && !m_releasing) {
            Display *qtDisplay = m_qtDisplay;
            // Set under the lock, before the GLX call runs without it. The other methods can then
            // take the mutex during a slow load, while release() holds its caller back until the
            // mark is cleared, so that the connection outlives the call.
            m_qtDisplayBusy = true;
            lock.unlock();
            // Qt's connection is made for use from several threads (its render thread draws
            // through it).
            int qtCount = 0;
            if (GLXFBConfig *configs
                = glXGetFBConfigs(qtDisplay, DefaultScreen(qtDisplay), &qtCount))
                XFree(configs);
            lock.lock();
            m_qtDisplayBusy = false;
            m_qtDisplayDone = true;
            // Wakes both possible waiters: settleBeforeWindow() looks for m_qtDisplayDone,
            // release() for m_qtDisplayBusy to be false.
            m_changed.notify_all();
        }
        m_changed.wait_for(lock, kLongestHold, [this] { return m_releasing; });
    }
    XCloseDisplay(display);
    qCDebug(lcGlDriverPreload) << "run"
                               << "The GL driver was loaded in" << loadMs << "ms," << count
                               << "configurations";
}
