/*
 * Declares the "calls" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(CallsQuickTest, "calls", Offscreen, Fakes)
