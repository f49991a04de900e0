/*
 * Declares the "chatsscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ChatsScreensQuickTest, "chatsscreens", Xvfb, Fakes)
