/*
 * Declares the "realmanagers" Quick test, run offscreen on the real messenger.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(RealManagersQuickTest, "realmanagers", Offscreen, RealMessenger)
