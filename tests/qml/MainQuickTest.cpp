/*
 * Declares the "main" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(MainQuickTest, "main", Offscreen, Fakes)
