/*
 * Declares the "messages" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(MessagesQuickTest, "messages", Offscreen, Fakes)
