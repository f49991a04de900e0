/*
 * Declares the "chatsreal" Quick test, run offscreen on the real messenger.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ChatsRealQuickTest, "chatsreal", Offscreen, RealMessenger)
