#include "program/StartEnvironment.h"

#include "program/CopiedRules.h"
#include "program/ProgramOnlyEntries.h"
#include "program/SceneGraphChoice.h"
#include "program/WebEngineSandbox.h"

#include <QLoggingCategory>
#include <QQuickStyle>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcStartEnvironment, "StartEnvironment")

namespace {

// Qt Multimedia's FFmpeg back-end crashes on machines without an audio device.
constexpr char kMediaBackend[] = "QT_MEDIA_BACKEND";
constexpr char kDisableSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr char kChromiumFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
// The software scene graph's basic render loop, which draws on the GUI thread: Qt 6.4's threaded
// one for it leaves what an unmapped popup or a moved window uncovers unpainted, and its
// window's destructor can wait for its render thread for ever.
constexpr char kRenderLoop[] = "QSG_RENDER_LOOP";
// How long a window waits before it draws a frame asked for, 5 ms by Qt's default: the basic loop
// has no display refresh to wait for, so the wait only delays every frame that answers input.
// Read at a window's first update request, whenever that comes.
constexpr char kUpdateIdleTime[] = "QT_QPA_UPDATE_IDLE_TIME";
// Qt skips its GL thread check when it is set (GlDriverPreload).
constexpr char kGlCheckSkip[] = "QT_OPENGL_NO_SANITY_CHECK";
constexpr char kNoThreadedGl[] = "QT_XCB_NO_THREADED_OPENGL";

// Whether apply() turned the web engine's sandbox off.
bool g_sandboxTurnedOff = false;

constexpr const char *kRead[] = {kMediaBackend,   kDisableSandbox, kChromiumFlags, kRenderLoop,
                                 kUpdateIdleTime, kGlCheckSkip,    kNoThreadedGl};

} // namespace

bool StartEnvironment::Entry::operator==(const Entry &other) const
{
    return name == other.name && value == other.value && reach == other.reach && on == other.on;
}

StartEnvironment::Input StartEnvironment::Input::current(bool softwareSceneGraph,
                                                         bool drawsThroughGlx)
{
    Input input {::geteuid(), softwareSceneGraph, drawsThroughGlx, QByteArray(qVersion()), {}};
    for (const char *name : kRead)
        if (qEnvironmentVariableIsSet(name))
            input.variables.insert(QByteArray(name), qgetenv(name));
    return input;
}

StartEnvironment::StartEnvironment(const SceneGraphChoice &sceneGraph)
{
    apply(decide(Input::current(sceneGraph.sceneGraph() == SceneGraphChoice::SceneGraph::Software,
                                sceneGraph.drawsThroughGlx())));
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
}

void StartEnvironment::logWebEngineSandbox()
{
    if (g_sandboxTurnedOff)
        qCWarning(lcStartEnvironment) << "logWebEngineSandbox"
                                      << "Running as root: the call page's web engine runs "
                                         "without its sandbox";
}

void StartEnvironment::firstWindowMade() const
{
    programonly::withdrawAll();
}

QList<StartEnvironment::Entry> StartEnvironment::decide(const Input &input)
{
    const auto isSet = [&input](const char *name) {
        return input.variables.contains(QByteArray(name));
    };
    QList<Entry> entries;
    if (!isSet(kMediaBackend))
        entries.append(Entry {kMediaBackend, "gstreamer"});
    if (input.euid == 0) {
        const QByteArray flags = input.variables.value(kChromiumFlags);
        if (webEngineSandboxMustGo(input.euid, isSet(kDisableSandbox), flags))
            entries.append(Entry {kDisableSandbox, "1"});
        const QByteArray withNoZygote = chromiumFlagsWithNoZygote(flags);
        if (withNoZygote != flags)
            entries.append(Entry {kChromiumFlags, withNoZygote});
    }
    if (input.softwareSceneGraph && !isSet(kRenderLoop)) {
        if (!isSet(kUpdateIdleTime))
            entries.append(Entry {kUpdateIdleTime, "2"});
        entries.append(Entry {kRenderLoop, "basic", Reach::FirstWindow});
    }
    if (const std::optional<Entry> skip = glCheckSkip(input))
        entries.append(*skip);
    return entries;
}

std::optional<StartEnvironment::Entry> StartEnvironment::glCheckSkip(const Input &input)
{
    // Someone who set either variable decides for Qt's check.
    if (!input.drawsThroughGlx || input.variables.contains(kGlCheckSkip)
        || input.variables.contains(kNoThreadedGl)
        || !copiedrules::inSeries(input.qtVersion, copiedrules::kQtSeries))
        return std::nullopt;
    return Entry {kGlCheckSkip, "1", Reach::FirstWindow, false};
}

void StartEnvironment::apply(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        if (entry.reach != Reach::Run)
            continue;
        qputenv(entry.name.constData(), entry.value);
        g_sandboxTurnedOff = g_sandboxTurnedOff || entry.name == kDisableSandbox;
    }
    for (const Entry &entry : entries)
        if (entry.reach == Reach::FirstWindow)
            programonly::append(entry.name.constData(), entry.value, entry.on);
}

bool StartEnvironment::holdsGlCheckSkip()
{
    return programonly::appended(kGlCheckSkip);
}

void StartEnvironment::switchOnGlCheckSkip()
{
    programonly::switchOn(kGlCheckSkip);
}

void StartEnvironment::withdrawGlCheckSkip()
{
    programonly::withdraw(kGlCheckSkip);
}
