/*
 * Declares the "actionsreal" Quick test, run offscreen on the real messenger.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ActionsRealQuickTest, "actionsreal", Offscreen, RealMessenger)
