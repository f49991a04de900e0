#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

struct _XDisplay;

// Which scene graph the windows draw with, chosen before the first window. Where the X server
// offers GL no GPU (neither DRI3 nor DRI2 nor NVIDIA's GLX: Xvfb, a VNC server, a forwarded
// display), or LIBGL_ALWAYS_SOFTWARE asks for it, Mesa draws with llvmpipe on the CPU: loading it
// with LLVM and compiling its shaders costs about 90 MiB and part of the start, and buys nothing
// over Qt Quick's software scene graph, which paints with QPainter and loads no GL driver (with
// its basic render loop, on the GUI thread, which StartEnvironment asks for). The display is asked
// through its extensions only, so the driver is never loaded to decide. Whoever set
// QT_QUICK_BACKEND or QSG_RHI_BACKEND chooses for themselves.
class SceneGraphChoice
{
public:
    enum class SceneGraph {
        Gl,
        Software,
        // Left to Qt: the environment names a backend, or the platform is not X.
        QtDefault,
    };

    // The variables the choice reads.
    struct Environment
    {
        QByteArray platform; // QT_QPA_PLATFORM
        QByteArray display; // DISPLAY
        QByteArray waylandDisplay; // WAYLAND_DISPLAY
        QByteArray quickBackend; // QT_QUICK_BACKEND
        QByteArray rhiBackend; // QSG_RHI_BACKEND
        QByteArray alwaysSoftware; // LIBGL_ALWAYS_SOFTWARE

        static Environment current();
    };

    // What an X server offers GL for drawing on its GPU.
    struct GpuExtensions
    {
        bool dri3 = false;
        bool dri2 = false;
        bool nvidiaGlx = false;
    };

    struct Decision
    {
        SceneGraph sceneGraph = SceneGraph::Gl;
        // Why, for the log line.
        const char *reason = "";
    };

    // Decides from the environment and applies a software choice to Qt Quick. Before the first
    // window; before the application object, so that nothing has loaded the GL driver yet.
    SceneGraphChoice();

    SceneGraph sceneGraph() const { return m_decision.sceneGraph; }
    // Whether the windows draw through GLX on an X display (what the GL driver's preload is for):
    // Qt's own choice of backend there, as the Qt it was read from makes it (CopiedRules.h);
    // false under another.
    bool drawsThroughGlx() const { return m_drawsThroughGlx; }

    // The choice's one log line, once the log is set up.
    void log() const;

    // askX opens the display and reads its extensions (nullopt when it does not open); it is
    // called only where the choice depends on it.
    static Decision decide(const Environment &environment,
                           const std::function<std::optional<GpuExtensions>()> &askX);

    // Whether a program in this environment runs on an X display: the platform asked for is
    // xcb, or none is asked for and an X display is there without a Wayland one.
    static bool onX(const Environment &environment);

    // Mesa's reading of a boolean variable: "1", "true", "yes" or "y", in any case.
    static bool mesaTrue(const QByteArray &value);

    static GpuExtensions queryGpuExtensions(_XDisplay *display);

private:
    Decision m_decision;
    bool m_drawsThroughGlx = false;
};
