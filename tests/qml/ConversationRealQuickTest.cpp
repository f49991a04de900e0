/*
 * Declares the "conversationreal" Quick test, run offscreen on the real messenger.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ConversationRealQuickTest, "conversationreal", Offscreen, RealMessenger)
