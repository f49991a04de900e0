/*
 * Declares the "actions" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ActionsQuickTest, "actions", Offscreen, Fakes)
