/*
 * Declares the "callsreal" Quick test, run offscreen on the real messenger.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(CallsRealQuickTest, "callsreal", Offscreen, RealMessenger)
