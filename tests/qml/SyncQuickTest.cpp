/*
 * Declares the "sync" Quick test with Offscreen and Fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(SyncQuickTest, "sync", Offscreen, Fakes)
