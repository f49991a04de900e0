/*
 * Declares the "conversationscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ConversationScreensQuickTest, "conversationscreens", Xvfb, Fakes)
