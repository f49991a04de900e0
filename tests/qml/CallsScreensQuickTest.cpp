/*
 * Declares the "callsscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(CallsScreensQuickTest, "callsscreens", Xvfb, Fakes)
