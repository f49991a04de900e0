/*
 * Declares the "actionsscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ActionsScreensQuickTest, "actionsscreens", Xvfb, Fakes)
