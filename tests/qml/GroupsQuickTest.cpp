/*
 * Declares the "groups" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(GroupsQuickTest, "groups", Offscreen, Fakes)
