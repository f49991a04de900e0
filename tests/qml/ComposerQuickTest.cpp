/*
 * Declares the "composer" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ComposerQuickTest, "composer", Offscreen, Fakes)
