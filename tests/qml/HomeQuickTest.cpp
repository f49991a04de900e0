/*
 * Declares the "home" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(HomeQuickTest, "home", Offscreen, Fakes)
