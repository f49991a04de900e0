/*
 * Declares the "mainscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(MainScreensQuickTest, "mainscreens", Xvfb, Fakes)
