/*
 * Declares the "syncscreens" Quick test with Xvfb and Fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(SyncScreensQuickTest, "syncscreens", Xvfb, Fakes)
