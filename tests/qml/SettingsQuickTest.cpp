/*
 * Declares the "settings" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(SettingsQuickTest, "settings", Offscreen, Fakes)
