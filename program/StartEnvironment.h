#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>

#include <sys/types.h>

class SceneGraphChoice;

// Every environment variable the program sets for itself, decided from what the environment
// holds and set once, in main, before any thread starts (setenv may move the table other threads
// read); a variable someone set already is left as they set it. Two kinds:
// - for the whole run (Reach::Run): read whenever their reader first runs (the media back-end,
//   the web engine's sandbox and flags, the frames' idle wait), so they stay, and the processes
//   the program starts inherit them;
// - for the first window (Reach::FirstWindow): the render loop and the skip of Qt's GL thread
//   check, which Qt reads once as the first window is made and which would change how a Qt
//   program started later draws. They leave the environment then (ProgramOnlyEntries.h says
//   how), so no process started after the first window sees them.
// The Quick Controls style is not a variable: QQuickStyle sets it for this process alone.
class StartEnvironment
{
public:
    enum class Reach {
        Run,
        FirstWindow,
    };

    struct Entry
    {
        QByteArray name;
        QByteArray value;
        Reach reach = Reach::Run;
        // Off, an entry waits under a name nobody reads until it is switched on (the GL check's
        // skip, once the driver's names allow it).
        bool on = true;

        bool operator==(const Entry &other) const;
    };

    // What the decision reads.
    struct Input
    {
        uid_t euid = 0;
        bool softwareSceneGraph = false;
        // Whether the windows draw through GLX on an X display (SceneGraphChoice).
        bool drawsThroughGlx = false;
        QByteArray qtVersion;
        // Those of the variables it reads that are set, with their values.
        QHash<QByteArray, QByteArray> variables;

        static Input current(bool softwareSceneGraph, bool drawsThroughGlx);
    };

    // Decides and applies, before any thread starts.
    explicit StartEnvironment(const SceneGraphChoice &sceneGraph);

    // As the web engine is prepared: one warning line where the start turned its sandbox off.
    static void logWebEngineSandbox();

    // Once the first window is made: the entries for it leave the environment.
    void firstWindowMade() const;

    // The entries, in the order they are set.
    static QList<Entry> decide(const Input &input);

    // The skip of Qt's GL thread check, off until the driver's names allow it: only where the
    // windows draw through GLX, nobody set Qt's variables for its check, and the running Qt is
    // the one whose check the preload copies.
    static std::optional<Entry> glCheckSkip(const Input &input);

    // Sets the entries: those for the run first, then the first window's as the environment's
    // last entries. Before any thread starts.
    static void apply(const QList<Entry> &entries);

    // The GL check's skip: whether it waits in the environment, switching it on, and taking it
    // out again (GlDriverPreload).
    static bool holdsGlCheckSkip();
    static void switchOnGlCheckSkip();
    static void withdrawGlCheckSkip();
};
