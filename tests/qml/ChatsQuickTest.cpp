/*
 * Declares the "chats" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ChatsQuickTest, "chats", Offscreen, Fakes)
