/*
 * The constructor takes one snapshot of the environment, lets decide() pick a scene graph from it
 * and hands a software pick to QQuickWindow. From the same snapshot and that pick it then works
 * out whether drawing goes through GLX. decide() is a chain of early returns in order of
 * precedence, and it reaches the X server through askX only when no variable has settled the
 * matter. log() reads the stored decision, so it can run much later.
 */
#include "program/SceneGraphChoice.h"

#include "program/CopiedRules.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <X11/Xlib.h>

Q_LOGGING_CATEGORY(lcSceneGraphChoice, "SceneGraphChoice")

namespace {

bool hasExtension(Display *display, const char *name)
{
    // XQueryExtension writes its results through these pointers; only its return value, whether
    // the extension is present, matters here.
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(display, name, &opcode, &event, &error);
}

std::optional<SceneGraphChoice::GpuExtensions> askDisplay(const QByteArray &name)
{
    // An empty name becomes null, for which Xlib reads DISPLAY itself.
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
    // Filled by position: the order must match Environment's members, which share one type, so a
    // swap would still compile.
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
            qgetenv("WAYLAND_DISPLAY"), qgetenv("QT_QUICK_BACKEND"),
            qgetenv("QSG_RHI_BACKEND"), qgetenv("LIBGL_ALWAYS_SOFTWARE")};
}

SceneGraphChoice::SceneGraphChoice()
{
    const Environment environment = Environment::current();
    m_decision = decide(environment, [&environment] { return askDisplay(environment.display); });
    if (m_decision.sceneGraph == SceneGraph::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Qt 6.4 draws with GL through GLX on X unless another backend is asked for.
    const bool glAsked = environment.rhiBackend.isEmpty() || environment.rhiBackend == "opengl";
    // quickBackend is tested apart from the decision because QT_QUICK_BACKEND=software makes
    // decide() answer QtDefault, not Software.
    m_drawsThroughGlx = copiedrules::holdForRunningQt() && onX(environment)
        && m_decision.sceneGraph != SceneGraph::Software && environment.quickBackend != "software"
        && glAsked;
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
    // A display that did not open says nothing about its GPU, so it gives Gl, unlike one that
    // opened and lists none of the three extensions.
    if (!extensions)
        return {SceneGraph::Gl, "the X display did not open"};
    if (!extensions->dri3 && !extensions->dri2 && !extensions->nvidiaGlx)
        return {SceneGraph::Software, "no GPU for the display"};
    return {SceneGraph::Gl, "the display has a GPU"};
}

bool SceneGraphChoice::onX(const Environment &environment)
{
    // A named platform settles it alone: "wayland" gives false even with DISPLAY set. With none
    // named, DISPLAY=:0 beside WAYLAND_DISPLAY=wayland-0 gives false too.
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
