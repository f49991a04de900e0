/*
 * Declares the "groupsserved" Quick test, run offscreen in the Served mode.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(GroupsServedQuickTest, "groupsserved", Offscreen, Served)
