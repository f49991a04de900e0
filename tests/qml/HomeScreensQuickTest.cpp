/*
 * Declares the "homescreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(HomeScreensQuickTest, "homescreens", Xvfb, Fakes)
