#include "rig/QuickTestRunner.h"

// The call window's screens under Xvfb, its web view on the stand-in call page: pictures in
// both themes and Arabic, and LayoutCheck.
namespace {

int runCallWindowScreensQuickTest(int argc, char **argv)
{
    quicktest::Options options {"CallWindowScreensQuickTest",
                                VORLANE_TESTS_DIR "/qml/callwindowscreens",
                                quicktest::Display::Xvfb};
    options.webEngine = true;
    return quicktest::run(argc, argv, options);
}

[[maybe_unused]] const bool registeredCallWindowScreens
    = testmain::add("CallWindowScreensQuickTest", runCallWindowScreensQuickTest);

} // namespace
