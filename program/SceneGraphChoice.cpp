#include "program/SceneGraphChoice.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <X11/Xlib.h>

#include <cstdlib>

Q_LOGGING_CATEGORY(lcSceneGraphChoice, "SceneGraphChoice")

namespace {

// The software scene graph's basic render loop, which draws on the GUI thread. Qt 6.4's threaded
// one for it leaves what an unmapped popup or a moved window uncovers unpainted, and its
// window's destructor can wait for its render thread for ever. Qt reads the variable once, as the
// first window is made; it is renamed in place then, so that the processes started later do not
// inherit it and the environment's table never changes under other threads.
char g_renderLoop[] = "QSG_RENDER_LOOP=basic";
constexpr char kRenderLoopName[] = "QSG_RENDER_LOOP";
// How long a window waits before it draws a frame asked for, 5 ms by Qt's default: the basic loop
// has no display refresh to wait for, so the wait only delays every frame that answers input.
// Read at a window's first update request, whenever that comes: it stays in the environment.
char g_updateIdleTime[] = "QT_QPA_UPDATE_IDLE_TIME=2";
constexpr char kUpdateIdleTimeName[] = "QT_QPA_UPDATE_IDLE_TIME";

bool hasExtension(Display *display, const char *name)
{
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(display, name, &opcode, &event, &error);
}

std::optional<SceneGraphChoice::GpuExtensions> askDisplay(const QByteArray &name)
{
    Display *display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (!display)
        return std::nullopt;
    const SceneGraphChoice::GpuExtensions extensions
        = SceneGraphChoice::queryGpuExtensions(display);
    XCloseDisplay(display);
    return extensions;
}

} // namespace

SceneGraphChoice::Environment SceneGraphChoice::Environment::current()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
            qgetenv("WAYLAND_DISPLAY"), qgetenv("QT_QUICK_BACKEND"),
            qgetenv("QSG_RHI_BACKEND"), qgetenv("LIBGL_ALWAYS_SOFTWARE")};
}

SceneGraphChoice::SceneGraphChoice()
{
    const Environment environment = Environment::current();
    m_decision = decide(environment, [&environment] { return askDisplay(environment.display); });
    if (m_decision.sceneGraph == SceneGraph::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        if (!qEnvironmentVariableIsSet(kRenderLoopName)) {
            ::putenv(g_renderLoop);
            m_setRenderLoop = true;
            if (!qEnvironmentVariableIsSet(kUpdateIdleTimeName))
                ::putenv(g_updateIdleTime);
        }
    }
    const bool glAsked = environment.rhiBackend.isEmpty() || environment.rhiBackend == "opengl";
    m_drawsThroughGlx = onX(environment) && m_decision.sceneGraph != SceneGraph::Software
        && environment.quickBackend != "software" && glAsked;
}

void SceneGraphChoice::windowMade() const
{
    if (m_setRenderLoop)
        g_renderLoop[0] = '_';
}

void SceneGraphChoice::log() const
{
    const char *graph = m_decision.sceneGraph == SceneGraph::Software ? "software"
        : m_decision.sceneGraph == SceneGraph::Gl                     ? "GL"
                                                                      : "Qt's default";
    qCInfo(lcSceneGraphChoice).noquote()
        << QStringLiteral("scene graph: %1 (%2)")
               .arg(QLatin1String(graph), QLatin1String(m_decision.reason));
}

SceneGraphChoice::Decision
SceneGraphChoice::decide(const Environment &environment,
                         const std::function<std::optional<GpuExtensions>()> &askX)
{
    if (!environment.quickBackend.isEmpty() || !environment.rhiBackend.isEmpty())
        return {SceneGraph::QtDefault, "QT_QUICK_BACKEND or QSG_RHI_BACKEND is set"};
    if (!onX(environment))
        return {SceneGraph::QtDefault, "not an X display"};
    if (mesaTrue(environment.alwaysSoftware))
        return {SceneGraph::Software, "LIBGL_ALWAYS_SOFTWARE is set"};
    const std::optional<GpuExtensions> extensions = askX();
    if (!extensions)
        return {SceneGraph::Gl, "the X display did not open"};
    if (!extensions->dri3 && !extensions->dri2 && !extensions->nvidiaGlx)
        return {SceneGraph::Software, "no GPU for the display"};
    return {SceneGraph::Gl, "the display has a GPU"};
}

bool SceneGraphChoice::onX(const Environment &environment)
{
    if (!environment.platform.isEmpty())
        return environment.platform.startsWith("xcb");
    return !environment.display.isEmpty() && environment.waylandDisplay.isEmpty();
}

bool SceneGraphChoice::mesaTrue(const QByteArray &value)
{
    const QByteArray lower = value.toLower();
    return lower == "1" || lower == "true" || lower == "yes" || lower == "y";
}

SceneGraphChoice::GpuExtensions SceneGraphChoice::queryGpuExtensions(_XDisplay *display)
{
    return {hasExtension(display, "DRI3"), hasExtension(display, "DRI2"),
            hasExtension(display, "NV-GLX")};
}
