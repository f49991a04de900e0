#pragma once

#include "support/TestMain.h"

class AppSettings;
class FakeApp;
namespace dwel::config {
class Config;
}
class QObject;
class RigTools;
namespace vorlane {
class Messenger;
}

// The Qt Quick test runner of tests/qml: one per area, each a ctest entry of the folder's test
// program. It pins the environment (offscreen or a private Xvfb display, UTC, C.UTF-8, the
// rig's font, GStreamer media, the program's controls style), registers the program's types
// through its own qmlRegisterTypes() with the fakes of tests/qml/fakes (or with a real
// messenger over a new account), fills the root context as the program does, refuses remote
// loads as the program does, registers the rig's types (module vorlane.test: Journal, Rig,
// LayoutCheck, Records, TestHost, ScreenTest), and runs the tst_*.qml files of its folder. A
// warning, critical or fatal line in the test log fails the run.
namespace quicktest {

enum class Display {
    Offscreen, // the offscreen platform: no shader effects, no video
    Xvfb, // a private Xvfb display with openbox: real windows, OpenGL through llvmpipe
};

enum class Managers {
    Fakes, // the fakes, over an empty account database in a temporary folder
    RealMessenger, // a real vorlane::Messenger over a new account, never connected
    // A real vorlane::Messenger over a new account, logged in to the stand-in server behind
    // nginx (tests/server), with the Served singleton and settings in a JSON file.
    Served,
};

enum class Settings {
    Memory, // AppSettings over a configuration in memory, back at its defaults at Rig.reset()
    File, // AppSettings over the program's JSON file appsettings.json in the temporary folder
};

// What a runner's harness may reach: the settings singleton with its configuration (and the
// file of Settings::File, else empty), the App fake, the Rig and the real messenger (null over
// the fakes).
struct Seams
{
    AppSettings *settings;
    dwel::config::Config *config;
    QString settingsPath;
    FakeApp *app;
    RigTools *rig;
    vorlane::Messenger *messenger = nullptr;
};

struct Options
{
    const char *name;
    const char *qmlDirectory;
    Display display = Display::Offscreen;
    Managers managers = Managers::Fakes;
    // A runner's own object (real files, servers), made once before the tests and registered
    // as the singleton Harness of vorlane.test; none when null.
    QObject *(*harness)(const Seams &seams, QObject *parent) = nullptr;
    Settings settings = Settings::Memory;
    // Settings::File: the file's text before the settings read it, as a user may have edited
    // it; none when null.
    const char *settingsFileText = nullptr;
    // Qt WebEngine for the documents that host a web view, with fake camera and microphone and
    // no sandbox (the run may be root).
    bool webEngine = false;
};

int run(int argc, char **argv, const Options &options);

} // namespace quicktest

// Registers a runner: VORLANE_QUICK_TEST(ControlsQuickTest, "controls", Offscreen, Fakes) runs
// the tst_*.qml of tests/qml/controls/, offscreen, on the fakes.
#define VORLANE_QUICK_TEST(Name, folder, display, managers) \
    namespace { \
    int run##Name(int argc, char **argv) \
    { \
        return quicktest::run(argc, argv, \
                              {#Name, VORLANE_TESTS_DIR "/qml/" folder, \
                               quicktest::Display::display, quicktest::Managers::managers}); \
    } \
    [[maybe_unused]] const bool registered##Name = testmain::add(#Name, run##Name); \
    }

// The same with a harness, a choice of settings and the settings file's first text (or
// nullptr): VORLANE_QUICK_TEST_WITH_HARNESS(SettingsFileQuickTest, "settingsfile", Offscreen,
// Fakes, File, text, makeHarness), makeHarness as Options::harness.
#define VORLANE_QUICK_TEST_WITH_HARNESS(Name, folder, display, managers, settings, fileText, \
                                        harness) \
    namespace { \
    int run##Name(int argc, char **argv) \
    { \
        return quicktest::run(argc, argv, \
                              {#Name, VORLANE_TESTS_DIR "/qml/" folder, \
                               quicktest::Display::display, quicktest::Managers::managers, \
                               harness, quicktest::Settings::settings, fileText}); \
    } \
    [[maybe_unused]] const bool registered##Name = testmain::add(#Name, run##Name); \
    }
