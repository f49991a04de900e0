/*
 * Declares the "conversation" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ConversationQuickTest, "conversation", Offscreen, Fakes)
