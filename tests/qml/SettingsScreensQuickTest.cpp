/*
 * Declares the "settingsscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(SettingsScreensQuickTest, "settingsscreens", Xvfb, Fakes)
