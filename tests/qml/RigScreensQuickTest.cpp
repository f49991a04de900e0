/*
 * Declares the "rigscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(RigScreensQuickTest, "rigscreens", Xvfb, Fakes)
