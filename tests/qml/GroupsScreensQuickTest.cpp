/*
 * Declares the "groupsscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(GroupsScreensQuickTest, "groupsscreens", Xvfb, Fakes)
