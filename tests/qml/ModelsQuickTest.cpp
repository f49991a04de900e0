/*
 * Declares the "models" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ModelsQuickTest, "models", Offscreen, Fakes)
