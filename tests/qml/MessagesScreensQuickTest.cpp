/*
 * Declares the "messagesscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(MessagesScreensQuickTest, "messagesscreens", Xvfb, Fakes)
