/*
 * Declares the "rigtests" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(RigQuickTest, "rigtests", Offscreen, Fakes)
