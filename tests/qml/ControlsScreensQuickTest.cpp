/*
 * Declares the "controlsscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ControlsScreensQuickTest, "controlsscreens", Xvfb, Fakes)
