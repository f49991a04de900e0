/*
 * Declares the "composerreal" Quick test, run offscreen on the real messenger.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ComposerRealQuickTest, "composerreal", Offscreen, RealMessenger)
