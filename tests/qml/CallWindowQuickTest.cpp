#include "rig/QuickTestRunner.h"

// The call window on fakes, its web view in Qt WebEngine on a stand-in call page
// (callwindow/stub.html, served at qrc:/callwindow/stub.html) that talks over a real channel.
namespace {

int runCallWindowQuickTest(int argc, char **argv)
{
    quicktest::Options options {"CallWindowQuickTest", VORLANE_TESTS_DIR "/qml/callwindow"};
    options.webEngine = true;
    return quicktest::run(argc, argv, options);
}

[[maybe_unused]] const bool registeredCallWindow
    = testmain::add("CallWindowQuickTest", runCallWindowQuickTest);

} // namespace
