/*
 * Declares the "composerscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ComposerScreensQuickTest, "composerscreens", Xvfb, Fakes)
