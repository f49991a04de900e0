/*
 * Declares the "menus" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(MenusQuickTest, "menus", Offscreen, Fakes)
