/*
 * Declares the "controls" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ControlsQuickTest, "controls", Offscreen, Fakes)
